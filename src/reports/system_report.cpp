#include "reports/reports.h"

namespace quillmark {

void RunSystemReport(ProgramState&) {}

}  // namespace quillmark
