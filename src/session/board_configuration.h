#pragma once
// QUILMARK.CFG read into the program state, the same for the full-screen program and the
// runs without a terminal.
#include <filesystem>
#include <string>

#include "session/program_state.h"

namespace quillmark {

// Reads QUILMARK.CFG from the current directory into the home path and printer device.
// Throws RuntimeFault when it is missing, unreadable or has fewer than two lines; the
// values keep what had been read by then.
void ReadConfiguration(ProgramState& state);
// The same from another configuration file, a host path.
void ReadConfiguration(ProgramState& state, const std::filesystem::path& path);
// The home path that line 1 of QUILMARK.CFG gives: blanks around it dropped, upper-cased.
std::string HomePathOfLine(const std::string& line);

}  // namespace quillmark
