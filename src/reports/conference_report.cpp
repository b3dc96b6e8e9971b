#include "reports/reports.h"

namespace quillmark {

void RunConferenceReport(ProgramState&) {}

}  // namespace quillmark
