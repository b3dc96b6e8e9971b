/*
 * Answers its questions from one constant table; the lookup by choice and the list of data paths
 * both walk it, so neither can disagree with the list handed out.
 */
#include "reports/report_list.h"

#include <array>
#include <vector>

#include "reports/reports.h"

namespace quillmark {

namespace {
// Only the descriptions' addresses are needed here, and those are constant, so the table can be
// constexpr; its size of 7 has to grow with a new row.
constexpr std::array<ListedReport, 7> kReports = {{
    {MenuChoice::kSystem, "System", "system", &kSystemReport},
    {MenuChoice::kNode, "Node", "node", &kNodeReport},
    {MenuChoice::kUsers, "Users", "users", &kUsersReport},
    {MenuChoice::kConferences, "Message Conferences", "conferences", &kConferenceReport},
    {MenuChoice::kFileAreas, "File Areas", "file-areas", &kFileAreaReport},
    {MenuChoice::kEvents, "Events", "events", &kEventsReport},
    {MenuChoice::kDailyLimits, "Daily Limits", "daily-limits", &kDailyLimitsReport},
}};
}  // namespace

std::span<const ListedReport> ListedReports() { return kReports; }

const ReportDescription* ReportOfChoice(MenuChoice choice) {
  for (const ListedReport& listed : kReports) {
    if (listed.choice == choice) return listed.report;
  }
  return nullptr;
}

std::span<const std::string_view> BoardDataPaths() {
  // Made once, on first use: the descriptions live in their own files, so their paths are
  // not constants here.
  static const std::vector<std::string_view> paths = [] {
    std::vector<std::string_view> all;
    for (const ListedReport& listed : kReports) all.push_back(listed.report->data.relative_path);
    return all;
  }();
  // The vector stays unchanged once built and is static, so the returned span remains valid after
  // the call.
  return paths;
}

}  // namespace quillmark
