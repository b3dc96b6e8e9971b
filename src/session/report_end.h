#pragma once
// How a report run ends, the same for the full-screen program and the runs without a
// terminal.
#include "session/report_run.h"

namespace quillmark {

// Closes the run's channel (file 2; file 1 closed when the frame returned); every report
// that finishes ends through it. Closing delivers the last of the report's text, which
// may still fail (a RuntimeFault).
void EndReport(ReportRun& run);
// After a run-time fault: closes the channel, keeping quiet about a second fault of the
// output (the full-screen program then shows the saved desktop with the first fault's
// notice). The report output is given up (ReportChannel::Abandon): the File choice's
// report file keeps what was written, a batch run's is removed and the old one stays byte
// for byte.
void RecoverToMenu(ReportRun& run);

}  // namespace quillmark
