#include "batch/report_names.h"

#include <array>

#include "reports/reports.h"

namespace quillmark {

namespace {
// In the order of the pull-down menu.
constexpr std::array<NamedReport, 7> kNamedReports = {{
    {"system", &kSystemReport},
    {"node", &kNodeReport},
    {"users", &kUsersReport},
    {"conferences", &kConferenceReport},
    {"file-areas", &kFileAreaReport},
    {"events", &kEventsReport},
    {"daily-limits", &kDailyLimitsReport},
}};

std::string LowerCasedAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}
}  // namespace

std::span<const NamedReport> NamedReports() { return kNamedReports; }

const NamedReport* FindNamedReport(std::string_view given) {
  if (given.empty()) return nullptr;
  const std::string wanted = LowerCasedAscii(given);
  const NamedReport* found = nullptr;
  for (const NamedReport& named : kNamedReports) {
    if (named.name == wanted) return &named;
    if (named.name.starts_with(wanted)) {
      if (found) return nullptr;  // a prefix of two names says neither
      found = &named;
    }
  }
  return found;
}

std::string NamedReportList() {
  std::string list;
  for (const NamedReport& named : kNamedReports) {
    if (!list.empty()) list += ", ";
    list += named.name;
  }
  return list;
}

}  // namespace quillmark
