#pragma once
// The reports, in the order of the pull-down menu: each with its menu item, its name for
// the batch commands and its description. A new report is its own file and one more row
// of this list (with its description's declaration above it); the menu, the main loop,
// the batch commands and the board files no output may overwrite all come from it.
#include <span>
#include <string_view>

#include "reports/report_description.h"

namespace quillmark {

// Each report's description, defined in its own file (src/reports/NAME_report.cpp).
extern const ReportDescription kSystemReport;
extern const ReportDescription kNodeReport;
extern const ReportDescription kUsersReport;
extern const ReportDescription kConferenceReport;
extern const ReportDescription kFileAreaReport;
extern const ReportDescription kEventsReport;
extern const ReportDescription kDailyLimitsReport;

struct ListedReport {
  std::string_view menu_word;      // the item's word, its first letter the hot letter: "Message Conferences"
  std::string_view name;           // for `quillmark report` and `quillmark export`: "conferences"
  const ReportDescription* report;
};

// The first row is the one Alt+S chooses in the pull-down menu.
inline constexpr ListedReport kListedReports[] = {
    {"System", "system", &kSystemReport},
    {"Node", "node", &kNodeReport},
    {"Users", "users", &kUsersReport},
    {"Message Conferences", "conferences", &kConferenceReport},
    {"File Areas", "file-areas", &kFileAreaReport},
    {"Events", "events", &kEventsReport},
    {"Daily Limits", "daily-limits", &kDailyLimitsReport},
};

constexpr std::span<const ListedReport> ListedReports() { return kListedReports; }

// Every report's data file below the home path ("\MWORK\USERS.DAT"): the board's own
// files, which no report file or printer device may be.
std::span<const std::string_view> BoardDataPaths();

}  // namespace quillmark
