#pragma once
// The reports by the names the batch commands take: system, node, users, conferences,
// file-areas, events, daily-limits (the names of the report list).
#include <string>
#include <string_view>

#include "reports/report_list.h"

namespace quillmark {

// The report a name stands for: the whole name or a prefix of only one report's names,
// letters in either case; the report files' names (message, farea, dlimits) count too.
// Nothing when no report or several match.
const ListedReport* FindNamedReport(std::string_view given);

// "system, node, users, ...": for usage messages.
std::string NamedReportList();

}  // namespace quillmark
