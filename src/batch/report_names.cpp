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

// How the report reads its data file, in the listing.
std::string_view ShapeWord(DataShape shape) {
  switch (shape) {
    case DataShape::kRecords: return "records";
    case DataShape::kConfigurationRecord: return "first";
    case DataShape::kCommaTable: return "table";
  }
  return "";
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
  constexpr std::size_t kLengthWidth = 6;
  constexpr std::size_t kShapeWidth = 8;
  std::string listing;
  const auto pad_to = [](std::string& line, std::size_t column) { line.resize(std::max(column, line.size() + 1), ' '); };
  for (const ListedReport& listed : ListedReports()) {
    const ReportData& data = listed.report->data;
    std::string line(listed.name);
    pad_to(line, kColumnWidth);
    line += listed.report->output_file_name;
    pad_to(line, 2 * kColumnWidth);
    line += data.relative_path;
    pad_to(line, 2 * kColumnWidth + kDataPathWidth);
    line += data.shape == DataShape::kCommaTable ? "-" : std::to_string(data.record_length);
    pad_to(line, 2 * kColumnWidth + kDataPathWidth + kLengthWidth);
    line += ShapeWord(data.shape);
    pad_to(line, 2 * kColumnWidth + kDataPathWidth + kLengthWidth + kShapeWidth);
    line += listed.menu_word;
    listing += line + "\n";
  }
  return listing;
}

}  // namespace quillmark
