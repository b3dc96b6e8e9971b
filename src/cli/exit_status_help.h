#pragma once
// The exit statuses as the help texts show them, from the one table of base/exit_status.h.
#include <string>
#include <string_view>

#include "base/exit_status.h"

namespace quillmark {

// The program's own help: "Exit status:" and one status a line, "  0      left with ...".
std::string ExitStatusLines();

// A command's help: "Exit status: 0 written whole; 1 ...; 2 a usage error." as a paragraph,
// for the statuses that `meaning` gives the command.
std::string ExitStatusParagraph(std::string_view ExitStatusMeaning::*meaning);

}  // namespace quillmark
