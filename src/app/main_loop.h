#pragma once
// The program's spine: start-up, the main loop and the program's end.
#include <span>
#include <string_view>

#include "session/board_configuration.h"
#include "session/program_state.h"

namespace quillmark {

// Start-up: clear, paint and save the desktop, read QUILMARK.CFG (or the board the
// command line names), then the main loop until the user exits. Returns the exit status.
int RunQuillmark(ProgramState& state, const BoardChoice& board = {});

// The words of the pull-down menu's items: the reports of the report list, in its order,
// then About.
std::span<const std::string_view> ProgramMenuItems();

}  // namespace quillmark
