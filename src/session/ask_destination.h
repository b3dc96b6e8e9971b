#pragma once
// The Screen / Printer / File / Quit prompt every report of the full-screen program asks
// first.
#include <optional>

#include "session/program_state.h"
#include "session/report_run.h"

namespace quillmark {

enum class ReportDestination { kScreen, kPrinter, kFile };

// Shows the prompt with the run's title on the status line and returns what its key
// chose. For Printer and File it opens the run's channel first. Returns nothing when the
// report must go back to the menu (Esc, Q or any other key); a device or file that cannot
// be opened is a RuntimeFault, and so is one of the board's own files (see
// report_outputs.h).
std::optional<ReportDestination> AskDestination(ProgramState& state, ReportRun& run);

}  // namespace quillmark
