#pragma once
// How a report ends, the same for the full-screen program and the runs without a terminal.
#include "session/program_state.h"

namespace quillmark {

// Closes files 1 and 2 and empties ReportTitle; every report ends through it. Closing
// delivers the last of the report's text, which may still fail (a RuntimeFault).
void EndReport(ProgramState& state);
// After a run-time fault: closes the files, keeping quiet about a second fault of the
// output (the main loop then shows the saved desktop with the first fault's notice). The
// report output is given up (ReportChannel::Abandon): the File choice's report file keeps
// what was written, a batch run's is removed and the old one stays byte for byte.
void RecoverToMenu(ProgramState& state);

}  // namespace quillmark
