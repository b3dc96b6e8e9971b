#pragma once
// The reports that look at their data file's length before the view: a file of length 0
// gets the nothing-to-view notice instead of the view box.
#include <string_view>

#include "session/program_state.h"

namespace quillmark {

// Opens the data file below the home path (a missing one is created empty), takes its
// length and closes it. For length 0 it shows the nothing-to-view box, with its right
// edge at `box_right` and `red_file_name` in red, waits for any key and returns true.
bool ShowedNothingToView(ProgramState& state, std::string_view relative_path, int box_right,
                         std::string_view red_file_name);

}  // namespace quillmark
