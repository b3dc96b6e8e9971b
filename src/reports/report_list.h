#pragma once
// The seven reports, in the order of the pull-down menu: each with its menu item, its name
// for the batch commands and its description. A new report is one more row of this list;
// the menu, the main loop, the batch commands and the board files no output may overwrite
// all come from it.
#include <span>
#include <string_view>

#include "reports/report_description.h"
#include "screen/menu.h"

namespace quillmark {

struct ListedReport {
  MenuChoice choice;               // the number of its menu item
  std::string_view menu_word;      // the item's word: "Message Conferences"
  std::string_view name;           // for `quillmark report` and `quillmark export`: "conferences"
  const ReportDescription* report;
};

std::span<const ListedReport> ListedReports();

// The report of a menu choice, or nothing for a choice that is no report.
const ReportDescription* ReportOfChoice(MenuChoice choice);

// Every report's data file below the home path ("\MWORK\USERS.DAT"): the board's own
// files, which no report file or printer device may be.
std::span<const std::string_view> BoardDataPaths();

}  // namespace quillmark
