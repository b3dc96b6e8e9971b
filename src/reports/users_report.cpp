#include "reports/reports.h"

namespace quillmark {

void RunUsersReport(ProgramState&) {}

}  // namespace quillmark
