// The file area report: one 1280-byte FileAreaRecord per area, two screen pages each.
#include <array>
#include <string>

#include "reports/fields.h"
#include "reports/paged_record_report.h"
#include "reports/reports.h"

namespace quillmark {

namespace {

// FileAreaRecord offsets. Bytes 1266 to 1279 are never read.
namespace area {
constexpr std::size_t kAreaSecurity = 0;
constexpr std::size_t kSortType = 2;
constexpr std::size_t kPrivateArea = 4;
constexpr std::size_t kAreaDescription = 6;
constexpr std::size_t kDescriptionWidth = 41;
constexpr std::size_t kAreaPath = 47;
constexpr std::size_t kUploadPath = 128;
constexpr std::size_t kFileListName = 209;
constexpr std::size_t kUploadListName = 290;
constexpr std::size_t kCdRomArea = 371;
constexpr std::size_t kAliasArea = 373;
constexpr std::size_t kIndexFileName = 375;
constexpr std::size_t kOtherPaths = 456;
constexpr std::size_t kOtherPathCount = 10;
constexpr std::size_t kPathWidth = 81;
constexpr std::size_t kRecordLength = 1280;
}  // namespace area

constexpr std::array<CodeWord, 1> kSortWords = {{{1, "By Filename"}}};
constexpr std::string_view kSortOtherwise = "By Date";

// Page 1: the area's settings.
constexpr std::array<LineLayout, 11> kSettingLines = {{
    {"File Area Description.. : ", field::Text(area::kAreaDescription, area::kDescriptionWidth)},
    {"File Area Security..... :", field::Number16(area::kAreaSecurity)},
    {"File Area Sort Type.... : ", field::Code16(area::kSortType, kSortWords, kSortOtherwise)},
    {"Private File Area...... : ", field::YesIfNonzero(area::kPrivateArea)},
    {"Alias File Area........ : ", field::YesIfNonzero(area::kAliasArea)},
    {"CD-ROM File Area....... : ", field::YesIfNonzero(area::kCdRomArea)},
    {"File Area Path......... : ", field::Text(area::kAreaPath, area::kPathWidth)},
    {"File Area Upload Path.. : ", field::Text(area::kUploadPath, area::kPathWidth)},
    {"File Area File List.... : ", field::Text(area::kFileListName, area::kPathWidth)},
    {"File Area Upload List.. : ", field::Text(area::kUploadListName, area::kPathWidth)},
    {"File Area Index File... : ", field::Text(area::kIndexFileName, area::kPathWidth)},
}};

// Page 2: the ten other paths, empty ones too.
constexpr std::array<LineLayout, area::kOtherPathCount> OtherPathLines() {
  std::array<LineLayout, area::kOtherPathCount> lines{};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i] = {"Other File Path........ : ", field::Text(area::kOtherPaths + i * area::kPathWidth, area::kPathWidth)};
  }
  return lines;
}
constexpr auto kOtherPathLines = OtherPathLines();

std::vector<ViewPage> DecodeFileArea(std::string_view record, std::uint64_t n, std::uint64_t count) {
  std::vector<ViewPage> pages(2);
  pages[0].lines = DecodeLines(kSettingLines, record);
  pages[0].heading = RecordHeading("File Area Record Number", n, count);
  pages[1].lines = DecodeLines(kOtherPathLines, record);
  pages[1].heading = "Other Paths - " + pages[0].lines.front().value;
  return pages;
}

constexpr PagedRecordLayout kFileAreaReport = {
    .relative_path = "\\MWORK\\FAREA.DAT",
    .record_length = area::kRecordLength,
    .output_file_name = "FAREA.TXT",
    .report_title = "Velbox File Area Information",
    .title_column = 26,
    .decode = DecodeFileArea,
};

}  // namespace

void RunFileAreaReport(ProgramState& state) { RunRecordReport(state, MakePagedRecordReport(kFileAreaReport)); }

}  // namespace quillmark
