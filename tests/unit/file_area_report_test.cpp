// The file area report: FAREA.DAT printed, saved and viewed on two pages per area.
#include <gtest/gtest.h>

#include "test_support.h"

namespace quillmark {
namespace {

using namespace testing;

constexpr char kFileAreas = 'F';
const std::string kDataFile = "MWORK/FAREA.DAT";

// One area as a test wants it stored. The defaults describe an ordinary area, so a test sets just
// the fields it is about. Flags are plain ints so that values such as 2, -1 or 257 can be stored.
// other_paths may hold fewer than ten entries, but not more: an eleventh would start at byte 1266,
// past the last path field.
struct FileArea {
  int area_security = 20;
  int sort_type = 1;
  int private_area = 0;
  int cd_rom_area = 0;
  int alias_area = 0;
  std::string description = "Utilities";
  std::string area_path = "C:\\FILES\\UTIL";
  std::string upload_path = "C:\\UPLOAD";
  std::string file_list = "C:\\FILES\\UTIL.LST";
  std::string upload_list = "C:\\UPLOAD\\UP.LST";
  std::string index_file = "C:\\FILES\\UTIL.IDX";
  std::vector<std::string> other_paths = {"D:\\MORE\\ONE", "", "D:\\MORE\\THREE"};
};

// Texts get their NUL unless they fill the field.
void PutField(std::string& record, std::size_t offset, std::size_t width, const std::string& text) {
  // A text of 80 characters in an 81-byte field still gets its NUL, in the last byte. The width
  // decides just that; a longer text is not cut here, so callers must keep texts within the field.
  PutText(record, offset, text.size() < width ? text + '\0' : text);
}

// Builds the 1280-byte record the report reads. The fields follow each other without gaps: 6 + 41
// = 47, 47 + 81 = 128, and so on to 456, where ten paths of 81 bytes end at 1266; the last 14
// bytes complete the record.
std::string RecordOf(const FileArea& a) {
  // The zero fill makes path slots that are not set below read as empty texts.
  std::string record(1280, '\0');
  PutInt16(record, 0, a.area_security);
  PutInt16(record, 2, a.sort_type);
  PutInt16(record, 4, a.private_area);
  PutField(record, 6, 41, a.description);
  PutField(record, 47, 81, a.area_path);
  PutField(record, 128, 81, a.upload_path);
  PutField(record, 209, 81, a.file_list);
  PutField(record, 290, 81, a.upload_list);
  PutInt16(record, 371, a.cd_rom_area);
  PutInt16(record, 373, a.alias_area);
  PutField(record, 375, 81, a.index_file);
  for (std::size_t i = 0; i < a.other_paths.size(); ++i) PutField(record, 456 + i * 81, 81, a.other_paths[i]);
  // The filler is not zero, so a decoder that strayed into these bytes would show it in the
  // output.
  PutText(record, 1266, std::string(14, '\xee'));  // never read
  return record;
}

// The settings in the order they are shown, which is not the order stored: alias comes before
// CD-ROM here, after it in the record. The shown words are passed in and not worked out from the
// area, so the expectation does not repeat the rules under test. The security text brings its own
// blanks, which is why its label ends at the colon: ":" and " 20 " give ": 20 ".
std::vector<std::string> SettingLines(const FileArea& a, const std::string& sort, const std::string& private_area,
                                      const std::string& alias, const std::string& cd_rom,
                                      const std::string& security) {
  return {"File Area Description.. : " + a.description,
          "File Area Security..... :" + security,
          "File Area Sort Type.... : " + sort,
          "Private File Area...... : " + private_area,
          "Alias File Area........ : " + alias,
          "CD-ROM File Area....... : " + cd_rom,
          "File Area Path......... : " + a.area_path,
          "File Area Upload Path.. : " + a.upload_path,
          "File Area File List.... : " + a.file_list,
          "File Area Upload List.. : " + a.upload_list,
          "File Area Index File... : " + a.index_file};
}

// Gives ten lines however many paths the area has. An empty slot keeps its label, so the page
// length does not depend on the data.
std::vector<std::string> OtherPathLines(const FileArea& a) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < 10; ++i) {
    lines.push_back("Other File Path........ : " + (i < a.other_paths.size() ? a.other_paths[i] : std::string()));
  }
  return lines;
}

// One area's two parts on one printed page of 32 lines: 7 for the headings, 11 settings, 3 around
// the second heading, 10 paths, and the form feed, which has a line of its own. Tests that index
// into the printed lines rely on this count.
std::string PrintedPage(const std::string& heading, const std::vector<std::string>& settings,
                        const std::string& other_heading, const std::vector<std::string>& others) {
  std::string page = std::string(17, ' ') + "Quillmark Version 1.0 by Moorcall's Software\r\n\r\n" +
                     std::string(25, ' ') + "Velbox File Area Information\r\n\r\n\r\n" + AtColumn10(heading) +
                     "\r\n\r\n";
  for (const std::string& line : settings) page += AtColumn10(line) + "\r\n";
  page += "\r\n" + AtColumn10(other_heading) + "\r\n\r\n";
  for (const std::string& line : others) page += AtColumn10(line) + "\r\n";
  return page + "\f\r\n";
}

TEST(FileAreaReport, PrintedPagesByteForByte) {
  TestBbs bbs;
  FileArea first;
  FileArea second;
  // The second area takes the edge values: a minus sign in place of the leading blank, flags of -1
  // and 2 that both show as Yes, a description and paths that leave room for just their NUL, an
  // empty upload path, and a path in the tenth slot after nine empty ones.
  second.area_security = -1;
  second.sort_type = 0;
  second.private_area = 1;
  second.alias_area = -1;
  second.cd_rom_area = 2;
  second.description = std::string(40, 'd');
  second.area_path = std::string(80, 'p');  // a full-width path, written whole
  second.upload_path = "";
  second.other_paths = {"", "", "", "", "", "", "", "", "", std::string(80, 'z')};
  // A partial third record: 1280 x 2 + 1279 bytes give two areas.
  bbs.WriteData(kDataFile, RecordOf(first) + RecordOf(second) + std::string(1279, 'x'));

  const std::string expected =
      PrintedPage("File Area Record Number 1 of 2", SettingLines(first, "By Filename", "No", "No", "No", " 20 "),
                  "Other Paths - Utilities", OtherPathLines(first)) +
      PrintedPage("File Area Record Number 2 of 2", SettingLines(second, "By Date", "Yes", "Yes", "Yes", "-1 "),
                  "Other Paths - " + std::string(40, 'd'), OtherPathLines(second));
  const std::string printed = bbs.PrintToFile(kFileAreas, "FAREA.TXT");
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(LinesOf(printed).size(), 64u);  // two pages of 32 lines
}

// 257 is 01 01 in the record: its low byte alone would pass for 1 and give By Filename, so the row
// shows that the whole number is compared.
TEST(FileAreaReport, SortTypeAndFlagRules) {
  // The value stored in the sort type and the three flags, one record for each row; the
  // sort type and the flags shown.
  const testing::Case<int, std::tuple<std::string, std::string>> cases[] = {
      {1, {"By Filename", "Yes"}}, {0, {"By Date", "No"}},    {2, {"By Date", "Yes"}},
      {-1, {"By Date", "Yes"}},    {257, {"By Date", "Yes"}}};
  TestBbs bbs;
  std::string file;
  for (const auto& row : cases) {
    FileArea area;
    area.sort_type = row.input;
    area.private_area = row.input;
    area.alias_area = row.input;
    area.cd_rom_area = row.input;
    file += RecordOf(area);
  }
  bbs.WriteData(kDataFile, file);
  const auto lines = LinesOf(bbs.PrintToFile(kFileAreas, "FAREA.TXT"));
  // Stops the test here if the count is off, because the loop below indexes up to the fifth page,
  // 160 lines in all.
  ASSERT_EQ(lines.size(), 32 * std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::DescribeCase(cases[i]));
    const auto& [sort, flag] = cases[i].expected;
    const std::size_t page = 32 * i;
    EXPECT_EQ(lines[page + 9], AtColumn10("File Area Sort Type.... : " + sort));
    EXPECT_EQ(lines[page + 10], AtColumn10("Private File Area...... : " + flag));
    EXPECT_EQ(lines[page + 11], AtColumn10("Alias File Area........ : " + flag));
    EXPECT_EQ(lines[page + 12], AtColumn10("CD-ROM File Area....... : " + flag));
  }
}

TEST(FileAreaReport, ViewShowsSettingsThenOtherPaths) {
  TestBbs bbs;
  FileArea first;
  FileArea second;
  second.description = "Games";
  second.sort_type = 3;
  bbs.WriteData(kDataFile, RecordOf(first) + RecordOf(second));
  const auto waits = bbs.Run(kFileAreas, {OrdinaryKey('S'), OrdinaryKey(' '), OrdinaryKey(' '),
                                          OrdinaryKey(' '), keys::kEnter});
  // The run returns three more waits than the keys given. Waits 3 to 6 are the four pages, two for
  // each area, and the last is the menu after Enter.
  ASSERT_EQ(waits.size(), 8u);
  // The expected lines are shared with the printed report, where the security number and empty
  // paths end in a blank; the view is compared without it. back() needs a line that is not empty,
  // which the labels ensure.
  auto without_trailing_blank = [](std::vector<std::string> lines) {
    for (std::string& line : lines) {
      if (line.back() == ' ') line.pop_back();
    }
    return lines;
  };
  ExpectViewRows(waits[3], PageRows("File Area Record Number 1 of 2",
                                    without_trailing_blank(SettingLines(first, "By Filename", "No", "No", "No", " 20 "))));
  ExpectViewRows(waits[4], PageRows("Other Paths - Utilities", without_trailing_blank(OtherPathLines(first))));
  ExpectViewRows(waits[5], PageRows("File Area Record Number 2 of 2",
                                    without_trailing_blank(SettingLines(second, "By Date", "No", "No", "No", " 20 "))));
  ExpectViewRows(waits[6], PageRows("Other Paths - Games", without_trailing_blank(OtherPathLines(second))));
  ExpectMenuBack(waits[7]);
}

TEST(FileAreaReport, LongPathRunsOnPastTheBoxOnTheScreen) {
  TestBbs bbs;
  FileArea area;
  // Two letters tell which part of the path survives: the a's fill columns 1 to 40 of row 13, the
  // b's 41 to 80. The upload line is 35 characters long and covers 8 to 42, leaving 7 a's and 38
  // b's.
  area.area_path = std::string(40, 'a') + std::string(40, 'b');
  bbs.WriteData(kDataFile, RecordOf(area));
  // F10 on the area's first page goes straight back to the menu; the page of other paths is not
  // shown.
  const auto waits = bbs.Run(kFileAreas, {OrdinaryKey('S'), keys::kF10});
  ASSERT_EQ(waits.size(), 5u);
  const TextScreen& page = waits[3];
  // The path does not fit after its label on row 12, so it starts on row 13 at column 1,
  // fills that row; the upload path line written on row 13 then covers it from column 8.
  EXPECT_EQ(RowText(page, 12, 8, 40), "File Area Path......... :        ");
  EXPECT_EQ(RowText(page, 13, 1, 7), std::string(7, 'a'));
  EXPECT_EQ(RowText(page, 13, 8, 42), "File Area Upload Path.. : C:\\UPLOAD");
  EXPECT_EQ(RowText(page, 13, 43, 80), std::string(38, 'b'));
  ExpectMenuBack(waits[4]);
}

TEST(FileAreaReport, PrinterPortMovesAValueThatDoesNotFitToALineOfItsOwn) {
  TestBbs bbs;
  FileArea area;
  area.area_path = std::string(80, 'p');
  bbs.WriteData(kDataFile, RecordOf(area));
  // The file must exist before the run, because opening a printer does not create one.
  WriteFile(bbs.Path() / "dev-lp0", "");  // LPT1 of the test's printer opener
  const auto waits = bbs.Run(kFileAreas, {OrdinaryKey('P'), keys::kEnter});
  ASSERT_EQ(waits.size(), 5u);
  const auto lines = LinesOf(ReadFile(bbs.Path() / "dev-lp0"));
  ASSERT_EQ(lines.size(), 33u);  // one line more than in a report file
  EXPECT_EQ(lines[13], AtColumn10("File Area Path......... : "));
  EXPECT_EQ(lines[14], std::string(80, 'p'));
  EXPECT_EQ(lines[15], AtColumn10("File Area Upload Path.. : C:\\UPLOAD"));
}

}  // namespace
}  // namespace quillmark
