#include "reports/reports.h"

namespace quillmark {

void RunNodeReport(ProgramState&) {}

}  // namespace quillmark
