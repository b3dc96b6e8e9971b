#include "session/report_end.h"

#include <utility>

namespace quillmark {

namespace {

// Taken out of the run first: from here on the run holds no channel even when closing
// fails, so nothing writes to or closes a failed channel a second time.
ReportChannel TakeChannel(ReportRun& run) {
  ReportChannel channel = std::move(*run.channel);
  run.channel.reset();
  return channel;
}

}  // namespace

void EndReport(ReportRun& run) {
  if (run.channel) TakeChannel(run).Close();
}

void RecoverToMenu(ReportRun& run) {
  // The output already failed, or the report did: a second fault of the output is not
  // reported.
  if (run.channel) TakeChannel(run).Abandon();
}

}  // namespace quillmark
