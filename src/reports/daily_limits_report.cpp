#include "reports/reports.h"

namespace quillmark {

void RunDailyLimitsReport(ProgramState&) {}

}  // namespace quillmark
