#include "batch/report_names.h"

#include <algorithm>
#include <vector>

#include "base/ascii_text.h"
#include "reports/report_list.h"

namespace quillmark {

namespace {

struct ReportName {
  std::string name;
  const ListedReport* listed;
};

// Every name the batch commands take: the list's names first, then the report files'
// names, so that a whole name is always the report of that name.
std::vector<ReportName> TakenNames() {
  std::vector<ReportName> names;
  for (const ListedReport& listed : ListedReports()) names.push_back({std::string(listed.name), &listed});
  for (const ListedReport& listed : ListedReports()) {
    if (const auto alias = ReportFileAlias(listed)) names.push_back({*alias, &listed});
  }
  return names;
}

std::string JoinedNames(const std::vector<std::string>& names, std::string_view before_last) {
  std::string joined;
  for (std::size_t n = 0; n < names.size(); ++n) {
    if (n > 0) joined += n + 1 == names.size() ? before_last : ", ";
    joined += names[n];
  }
  return joined;
}

}  // namespace

std::optional<std::string> ReportFileAlias(const ListedReport& listed) {
  const std::string_view file = listed.report->output_file_name;
  const std::string alias = LowerCasedAscii(std::string(file.substr(0, file.find('.'))));
  if (alias == listed.name) return std::nullopt;
  return alias;
}

const ListedReport* FindNamedReport(std::string_view given) {
  if (given.empty()) return nullptr;
  const std::string wanted = LowerCasedAscii(std::string(given));
  const std::vector<ReportName> names = TakenNames();
  for (const ReportName& named : names) {
    if (named.name == wanted) return named.listed;
  }
  const ListedReport* found = nullptr;
  for (const ReportName& named : names) {
    if (!named.name.starts_with(wanted)) continue;
    if (found && found != named.listed) return nullptr;  // a prefix of two reports says neither
    found = named.listed;
  }
  return found;
}

std::vector<std::string> ReportNames() {
  std::vector<std::string> names;
  for (const ListedReport& listed : ListedReports()) names.emplace_back(listed.name);
  return names;
}

std::vector<std::string> ReportFileAliases() {
  std::vector<std::string> aliases;
  for (const ListedReport& listed : ListedReports()) {
    if (auto alias = ReportFileAlias(listed)) aliases.push_back(std::move(*alias));
  }
  return aliases;
}

std::string NamedReportList() { return JoinedNames(ReportNames(), ", "); }

std::string NamedReportChoice() { return JoinedNames(ReportNames(), " or "); }

std::string ReportFileAliasList() { return JoinedNames(ReportFileAliases(), ", "); }

std::string ReportListing() {
  constexpr std::size_t kColumnWidth = 14;
  constexpr std::size_t kDataPathWidth = 22;
  std::string listing;
  for (const ListedReport& listed : ListedReports()) {
    const ReportData& data = listed.report->data;
    std::string line(listed.name);
    line.resize(std::max(kColumnWidth, line.size() + 1), ' ');
    line += listed.report->output_file_name;
    line.resize(std::max(2 * kColumnWidth, line.size() + 1), ' ');
    line += data.relative_path;
    line.resize(std::max(2 * kColumnWidth + kDataPathWidth, line.size() + 1), ' ');
    line += data.shape == DataShape::kCommaTable ? "-" : std::to_string(data.record_length);
    listing += line + "\n";
  }
  return listing;
}

}  // namespace quillmark
