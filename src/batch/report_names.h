#pragma once
// The reports by the names the batch commands take: the names of the report list (system,
// node, users, conferences, ...) and the names of their report files (message for
// MESSAGE.TXT).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/report_list.h"

namespace quillmark {

// The report file's name without its extension, in small letters ("message" for
// MESSAGE.TXT), when it is not the report's own name.
std::optional<std::string> ReportFileAlias(const ListedReport& listed);

// The report a name stands for: the whole name or a prefix of only one report's names,
// letters in either case; the report files' names count too. Nothing when no report or
// several match.
const ListedReport* FindNamedReport(std::string_view given);

// The list's names in its order, and the report files' names other than those.
std::vector<std::string> ReportNames();
std::vector<std::string> ReportFileAliases();

// "system, node, users, ..., daily-limits": for usage messages.
std::string NamedReportList();
// "system, node, users, ..., events or daily-limits": for the help.
std::string NamedReportChoice();
// "message, farea, dlimits".
std::string ReportFileAliasList();

// One line a report, in the list's order: its name, its report file, its data file below
// the home path, its record length ("-" for a table of lines), how it reads the file
// (every record: records; record 1 alone: first; a table: table) and its menu item, whose
// first letter is its hot letter:
//   users         USERS.TXT     \MWORK\USERS.DAT      256   records Users
std::string ReportListing();

}  // namespace quillmark
