#pragma once
// The program's spine: start-up, the main loop and its three common ends.
#include <filesystem>
#include <string>

#include "session/program_state.h"

namespace quillmark {

// Start-up: clear, paint and save the desktop, read QUILMARK.CFG, then the main loop
// until the user exits. Returns the exit status.
int RunQuillmark(ProgramState& state);

// Closes files 1 and 2 and empties ReportTitle; every report ends through it.
void EndReport(ProgramState& state);
// After a run-time fault: closes the files (the main loop then shows the saved desktop
// with the fault's notice).
void RecoverToMenu(ProgramState& state);
// Closes everything, clears the screen to light grey on black.
void ExitProgram(ProgramState& state);

// Reads QUILMARK.CFG from the current directory into the home path and printer device.
// Throws RuntimeFault when it is missing, unreadable or has fewer than two lines; the
// values keep what had been read by then.
void ReadConfiguration(ProgramState& state);
// The same from another configuration file, a host path.
void ReadConfiguration(ProgramState& state, const std::filesystem::path& path);
// The home path that line 1 of QUILMARK.CFG gives: blanks around it dropped, upper-cased.
std::string HomePathOfLine(const std::string& line);

}  // namespace quillmark
