#pragma once
// The seven reports of the pull-down menu. Each returns when it is done; a run-time fault
// leaves it as a RuntimeFault.
#include "session/program_state.h"

namespace quillmark {

void RunSystemReport(ProgramState& state);
void RunNodeReport(ProgramState& state);
void RunUsersReport(ProgramState& state);
void RunConferenceReport(ProgramState& state);
void RunFileAreaReport(ProgramState& state);
void RunEventsReport(ProgramState& state);
void RunDailyLimitsReport(ProgramState& state);

}  // namespace quillmark
