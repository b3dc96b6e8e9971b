#pragma once
// The program's spine: start-up, the main loop and the program's end.
#include "session/program_state.h"

namespace quillmark {

// Start-up: clear, paint and save the desktop, read QUILMARK.CFG, then the main loop
// until the user exits. Returns the exit status.
int RunQuillmark(ProgramState& state);

// Closes everything, clears the screen to light grey on black.
void ExitProgram(ProgramState& state);

}  // namespace quillmark
