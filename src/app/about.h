#pragma once
#include "session/program_state.h"

namespace quillmark {

// The About box with its Ok button, closed by any key.
void ShowAbout(ProgramState& state);

}  // namespace quillmark
