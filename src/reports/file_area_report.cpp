#include "reports/reports.h"

namespace quillmark {

void RunFileAreaReport(ProgramState&) {}

}  // namespace quillmark
