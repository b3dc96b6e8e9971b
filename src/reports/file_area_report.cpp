// The file area report: one 1280-byte FileAreaRecord per area, two screen pages each.
#include <array>
#include <string>

#include "reports/report_description.h"
#include "reports/report_view.h"

namespace quillmark {

namespace {

// FileAreaRecord offsets. Bytes 1266 to 1279 are never read.
namespace area {
// The fields lie back to back: each offset is the one before plus that field's width, two bytes
// for a number, code or flag. The description at 6 takes 41 bytes, so the path starts at 47.
// Changing one width moves each offset after it.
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
// Ten slots of kPathWidth bytes each. The last one starts at 456 + 9 * 81 = 1185 and ends at byte
// 1265, still inside the record.
constexpr std::size_t kOtherPaths = 456;
constexpr std::size_t kOtherPathCount = 10;
constexpr std::size_t kPathWidth = 81;
// The 11 has to equal the number of entries in kSettingLines. With more entries AreaLines would
// index past its array, which fails the build because it runs as a constant expression; with
// fewer, empty layouts would be left at the end of the table.
constexpr std::size_t kSettingLinesAndPaths = 11 + kOtherPathCount;
constexpr std::size_t kRecordLength = 1280;
}  // namespace area

// Only code 1 is listed. kSortOtherwise goes to the same rule as the text for codes outside this
// table, so both are needed to describe the field.
constexpr std::array<CodeWord, 1> kSortWords = {{{1, "By Filename"}}};
constexpr std::string_view kSortOtherwise = "By Date";

// Page 1: the area's settings.
constexpr std::array<LineLayout, 11> kSettingLines = {{
    {"AreaDescription", "File Area Description.. : ", field::Text(area::kAreaDescription, area::kDescriptionWidth)},
    {"AreaSecurity", "File Area Security..... :", field::Number16(area::kAreaSecurity)},
    {"SortType", "File Area Sort Type.... : ", field::Code16(area::kSortType, kSortWords, kSortOtherwise)},
    {"PrivateArea", "Private File Area...... : ", field::YesIfNonzero(area::kPrivateArea)},
    {"AliasArea", "Alias File Area........ : ", field::YesIfNonzero(area::kAliasArea)},
    {"CdRomArea", "CD-ROM File Area....... : ", field::YesIfNonzero(area::kCdRomArea)},
    {"AreaPath", "File Area Path......... : ", field::Text(area::kAreaPath, area::kPathWidth)},
    {"UploadPath", "File Area Upload Path.. : ", field::Text(area::kUploadPath, area::kPathWidth)},
    {"FileListName", "File Area File List.... : ", field::Text(area::kFileListName, area::kPathWidth)},
    {"UploadListName", "File Area Upload List.. : ", field::Text(area::kUploadListName, area::kPathWidth)},
    {"IndexFileName", "File Area Index File... : ", field::Text(area::kIndexFileName, area::kPathWidth)},
}};

// Page 2: the ten other paths, empty ones too, named OtherPath1 to OtherPath10.
constexpr std::string_view kOtherPathNames[area::kOtherPathCount] = {
    "OtherPath1", "OtherPath2", "OtherPath3", "OtherPath4", "OtherPath5",
    "OtherPath6", "OtherPath7", "OtherPath8", "OtherPath9", "OtherPath10",
};
// Joins both groups into one table, because headings and page forms address lines by index: the
// settings take 0 to 10, the other paths 11 to 20. AreaDescription has to stay at index 0, since
// the heading of page 2 takes its value from there.
constexpr std::array<LineLayout, area::kSettingLinesAndPaths> AreaLines() {
  std::array<LineLayout, area::kSettingLinesAndPaths> lines{};
  for (std::size_t i = 0; i < kSettingLines.size(); ++i) lines[i] = kSettingLines[i];
  for (std::size_t i = 0; i < area::kOtherPathCount; ++i) {
    lines[kSettingLines.size() + i] = {kOtherPathNames[i], "Other File Path........ : ",
                                       field::Text(area::kOtherPaths + i * area::kPathWidth, area::kPathWidth)};
  }
  return lines;
}
constexpr auto kAreaLines = AreaLines();

constexpr std::string_view kReportTitle = "Velbox File Area Information";

// Two screen pages per area, the settings under the record heading and the other paths
// under the area's description; one printed page with both.
constexpr ViewPageBreak kOtherPathsPage[] = {{.first_line = kSettingLines.size(), .heading = 1}};
constexpr PrintedLine kAreaPage[] = {
    printed::Banner(),
    printed::Empty(),
    printed::Text(26, kReportTitle),
    printed::Empty(),
    printed::Empty(),
    printed::Heading(10, 0),
    printed::Empty(),
    printed::Lines(10, 0, kSettingLines.size()),
    printed::Empty(),
    printed::Heading(10, 1),
    printed::Empty(),
    printed::Lines(10, kSettingLines.size(), area::kOtherPathCount),
    printed::FormFeed(),
};

// The record heading of page 1; page 2 is headed by the area's description.
constexpr HeadingForm kAreaHeadings[] = {
    {.text = "File Area Record Number", .numbered = true},
    {.text = "Other Paths - ", .value_of_line = 0},
};

}  // namespace

extern constexpr ReportDescription kFileAreaReport = {
    .output_file_name = "FAREA.TXT",
    .report_title = kReportTitle,
    .data = {.shape = DataShape::kRecords,
             .relative_path = "\\MWORK\\FAREA.DAT",
             .record_length = area::kRecordLength,
             .headings = kAreaHeadings,
             .fields = kAreaLines},
    .view = {.page_breaks = kOtherPathsPage},
    .printed = {.each_record = kAreaPage},
};

}  // namespace quillmark
