#include "session/report_end.h"

#include <utility>

#include "base/runtime_fault.h"

namespace quillmark {

namespace {

void CloseFiles(ProgramState& state) {
  if (!state.report_channel) return;
  // Taken out of the state first: from here on the state holds no channel even when
  // closing fails, so nothing writes to or closes a failed channel a second time.
  ReportChannel channel = std::move(*state.report_channel);
  state.report_channel.reset();
  channel.Close();
}

}  // namespace

void EndReport(ProgramState& state) {
  state.ReportTitle.clear();
  CloseFiles(state);
}

void RecoverToMenu(ProgramState& state) {
  if (!state.report_channel) return;
  ReportChannel channel = std::move(*state.report_channel);
  state.report_channel.reset();
  // The output already failed, or the report did: a second fault of the output is not told.
  channel.Abandon();
}

}  // namespace quillmark
