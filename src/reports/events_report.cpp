#include "reports/reports.h"

namespace quillmark {

void RunEventsReport(ProgramState&) {}

}  // namespace quillmark
