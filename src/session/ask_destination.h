#pragma once
// The Screen / Printer / File / Quit prompt every report asks first.
#include <optional>
#include <span>
#include <string_view>

#include "session/program_state.h"

namespace quillmark {

enum class ReportDestination { kScreen, kPrinter, kFile };

// Shows the prompt with ReportTitle on the status line and returns what its key chose.
// For Printer and File it opens the report channel first. Returns nothing when the report
// must go back to the menu (Esc, Q or any other key); a device or file that cannot be
// opened is a RuntimeFault, and so is one of the board's own files (QUILMARK.CFG or one of
// `board_data_paths`, see report_outputs.h).
std::optional<ReportDestination> AskDestination(ProgramState& state, std::span<const std::string_view> board_data_paths);

}  // namespace quillmark
