#include "batch/report_names.h"

#include <algorithm>
#include <span>

#include "base/ascii_text.h"
#include "reports/report_list.h"

namespace quillmark {

namespace {

struct OtherName {
  std::string_view name;
  const ReportDescription* report;
};

// The report files' own names, taken beside the list's names but not listed with them.
constexpr OtherName kFileNames[] = {
    {"message", &kConferenceReport},
    {"farea", &kFileAreaReport},
    {"dlimits", &kDailyLimitsReport},
};

const ListedReport* Listed(const ReportDescription* report) {
  const auto reports = ListedReports();
  const auto found = std::find_if(reports.begin(), reports.end(),
                                  [&](const ListedReport& listed) { return listed.report == report; });
  return found == reports.end() ? nullptr : &*found;
}

}  // namespace

const ListedReport* FindNamedReport(std::string_view given) {
  if (given.empty()) return nullptr;
  const std::string wanted = LowerCasedAscii(std::string(given));
  std::vector<OtherName> names;
  for (const ListedReport& listed : ListedReports()) names.push_back({listed.name, listed.report});
  names.insert(names.end(), std::begin(kFileNames), std::end(kFileNames));
  for (const OtherName& named : names) {
    if (named.name == wanted) return Listed(named.report);
  }
  const ReportDescription* found = nullptr;
  for (const OtherName& named : names) {
    if (!named.name.starts_with(wanted)) continue;
    if (found && found != named.report) return nullptr;  // a prefix of two reports says neither
    found = named.report;
  }
  return found ? Listed(found) : nullptr;
}

std::string NamedReportList() {
  std::string list;
  for (const ListedReport& listed : ListedReports()) {
    if (!list.empty()) list += ", ";
    list += listed.name;
  }
  return list;
}

}  // namespace quillmark
