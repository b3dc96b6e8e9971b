#pragma once
// The seven reports of the pull-down menu, each described for the report frame (RunReport
// in reports/report_frame.h). A report returns when it is done; a run-time fault leaves it
// as a RuntimeFault.
#include "reports/report_frame.h"

namespace quillmark {

extern const ReportDescription kSystemReport;
extern const ReportDescription kNodeReport;
extern const ReportDescription kUsersReport;
extern const ReportDescription kConferenceReport;
extern const ReportDescription kFileAreaReport;
extern const ReportDescription kEventsReport;
extern const ReportDescription kDailyLimitsReport;

}  // namespace quillmark
