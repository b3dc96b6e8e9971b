#pragma once
// QUILMARK.CFG read into the program state, the same for the full-screen program and the
// runs without a terminal.
#include <filesystem>
#include <optional>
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

// The board as the command line names it (--config, --home), for both front ends.
struct BoardChoice {
  std::optional<std::filesystem::path> config;  // another QUILMARK.CFG (a host path)
  std::optional<std::string> home;              // in place of line 1 (a DOS or host path)
};

// Reads the configuration the choice names (./QUILMARK.CFG without one), then puts its
// home in place of line 1. A configuration that cannot be read whole is kept in
// configuration_fault, not thrown: a report needs only the home directory, and only the
// printer needs line 2.
void LoadBoard(ProgramState& state, const BoardChoice& choice);

}  // namespace quillmark
