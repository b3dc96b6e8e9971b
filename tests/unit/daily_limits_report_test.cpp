// The daily-limits report: DLIMITS.DAT printed as one table or viewed ten rows a page.
#include <gtest/gtest.h>

#include "test_support.h"
#include "reports/daily_limit_row.h"

namespace quillmark {
namespace {

using namespace testing;

// The letter that picks this report in Run and PrintToFile.
constexpr char kDailyLimits = 'D';
const std::string kDataFile = "MWORK/DLIMITS.DAT";

// Printed once, before the first row, and also when the file is empty. Its column titles start at
// 10, 20, 30, 40, 50 and 60, the same columns PrintedRow uses.
const std::string kPrintedHeading =
    "         Daily Limits Information\r\n"
    "\r\n"
    "         Security  Time      Calls     Time      Files     Bytes\r\n"
    "         Level     Per Day   Per Day   Per Call  Per Day   Per Day\r\n"
    "\r\n";

// Values placed at their columns, for rows whose values all fit before the next column.
std::string AtColumns(const std::vector<std::string>& values, const std::vector<int>& columns) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Pads with blanks up to the column before the value's own. Since resize also shortens, a
    // value that is too long would lose its end: ten characters from column 10 fill up to 19 and
    // stay whole, eleven would be cut. Tests of long values therefore spell out their lines.
    line.resize(static_cast<std::size_t>(columns[i] - 1), ' ');
    line += values[i];
  }
  return line;
}
std::string PrintedRow(const std::vector<std::string>& values) {
  return AtColumns(values, {10, 20, 30, 40, 50, 60}) + "\r\n";
}
// The view's columns are not the printed ones moved left by two: the last two start at 49 and 59,
// one further right than the even spacing of ten would put them.
std::string ShownRow(const std::vector<std::string>& values) {
  // From column 8, as the view rows are compared.
  return AtColumns(values, {8, 18, 28, 38, 49, 59}).substr(7);
}

// The number at the start of the text decides, and a text without one counts as zero. So "0 min"
// and "abc" are zero, while "060" reads as 60 and ".05" is small but not zero.
TEST(DailyLimitsReport, ZeroReadingValuesShowAsNone) {
  const Case<std::string, bool> cases[] = {{"0", true},    {"00", true},    {"000", true},  {"0.0", true},   {"", true},
                        {"abc", true},  {"-0", true},    {".0", true},   {"0 min", true}, {"060", false},
                        {"1", false},   {"0.5", false},  {"-3", false},  {"+7", false},   {"10 min", false},
                        {".05", false}, {"1e3", false}};
  ForEachCase(cases, [](const std::string& text, bool zero) {
    EXPECT_EQ(ReadsAsZero(text), zero);
    // A nonzero value is shown as it was written and not as the number read from it: "060" stays
    // "060".
    EXPECT_EQ(ShownLimitValue(text), zero ? "None" : text);
  });
}

// The second row of the second case covers the field rules: blanks around a value go, those inside
// "2 x" stay, quotes keep the comma of "1,000", and x9 reads as zero. With LF alone the lines do
// not end, so 3 and 4 join into "34". Eleven characters from column 10 reach column 20, where the
// next value belongs, so that value moves to a new line.
TEST(DailyLimitsReport, PrintedTableByteForByte) {
  // DLIMITS.DAT and the printed rows under the heading.
  const Case<std::string, std::string> cases[] = {
      {"10,60,0,60,0,0\r\n", PrintedRow({"10", "60", "None", "60", "None", "None"}), "a plain row"},
      {"0,00,0.0,060,,abc\r\n 5 , \"1,000\" ,  2 x  ,\"\",x9,-1\r\n",
       PrintedRow({"None", "None", "None", "060", "None", "None"}) +
           PrintedRow({"5", "1,000", "2 x", "None", "None", "-1"}),
       "zero readings and texts kept as written"},
      {"1234567890,1,1,1,1,1234567890\r\n", PrintedRow({"1234567890", "1", "1", "1", "1", "1234567890"}),
       "a value of exactly ten characters fits"},
      {"12345678901,2,3,4,5,6\r\n",
       "         12345678901\r\n" + std::string(19, ' ') + "2         3         4         5         6\r\n",
       "a value of eleven characters pushes the next onto a new line"},
      {"1,2,3\n4,5,6,7\n", PrintedRow({"1", "2", "34", "5", "6", "7"}), "lines ended by LF alone run on"},
      {"", "", "an empty file has the heading only"},
  };
  ForEachCase(cases, [](const std::string& file, const std::string& rows) {
    TestBbs bbs;
    bbs.WriteData(kDataFile, file);
    EXPECT_EQ(bbs.PrintToFile(kDailyLimits, "DLIMITS.TXT"), kPrintedHeading + rows);
  });
}

// A row needs six values. The three endings stop after three values, hold an empty line, and stop
// after the fifth comma; none of them is skipped or filled up with None.
TEST(DailyLimitsReport, ShortRowIsAFaultAfterTheRowsBeforeIt) {
  for (const std::string tail : {"1,2,3\r\n", "\r\n", "1,2,3,4,5,"}) {
    TestBbs bbs;
    bbs.WriteData(kDataFile, "10,60,0,60,0,0\r\n" + tail);
    const auto waits = bbs.Run(kDailyLimits, {OrdinaryKey('F'), OrdinaryKey(' ')});
    ASSERT_EQ(waits.size(), 5u);
    ExpectFaultNoticeBack(waits.back(), "DLIMITS.DAT looks damaged", "the row on line 2 ends before its last value");
    EXPECT_EQ(bbs.Report("DLIMITS.TXT"), kPrintedHeading + PrintedRow({"10", "60", "None", "60", "None", "None"}));

    // On the screen the fault comes before the page waits for its key.
    const auto views = bbs.Run(kDailyLimits, {OrdinaryKey('S')});
    // Three waits up to the prompt and then the menu with its notice: no wait for a page, although
    // row 1 was good.
    ASSERT_EQ(views.size(), 4u);
    ExpectFaultNoticeBack(views[3], "DLIMITS.DAT looks damaged");
  }
}

// Nothing was written before the fault, so no report file takes the place of the old one.
TEST(DailyLimitsReport, MissingFileIsAFaultWhenPrintedAndIsNotCreated) {
  TestBbs bbs;
  // The directory is made so that just the file is missing; otherwise the reason would name MWORK.
  std::filesystem::create_directories(bbs.Data("MWORK"));
  const auto waits = bbs.Run(kDailyLimits, {OrdinaryKey('f'), OrdinaryKey(' ')});
  ASSERT_EQ(waits.size(), 5u);
  ExpectFaultNoticeBack(waits.back(), "\\MWORK\\DLIMITS.DAT could not be read", "/");
  EXPECT_NE(RowText(waits.back(), 22).find("DLIMITS.DAT does not exist"), std::string::npos);
  // Not even the heading may be written before the data file has been opened.
  EXPECT_FALSE(bbs.ReportExists("DLIMITS.TXT"));
  EXPECT_FALSE(std::filesystem::exists(bbs.Data(kDataFile)));
}

TEST(DailyLimitsReport, EmptyOrMissingFileShowsNothingToViewUntilAnyKey) {
  // Both states must look the same in the view, unlike in print, where a missing file is a fault.
  for (const bool missing : {false, true}) {
    TestBbs bbs;
    bbs.WriteDataUnlessMissing(kDataFile, missing);
    const auto waits = bbs.Run(kDailyLimits, {OrdinaryKey('S'), keys::kF10});
    ASSERT_EQ(waits.size(), 5u);
    ExpectNothingToView(waits[3], 64, "DLIMITS.DAT ");
    EXPECT_EQ(RowText(waits[3], 25, 25, 55), "Velbox Daily Limits Information");
    ExpectMenuBack(waits[4]);
    EXPECT_TRUE(std::filesystem::exists(bbs.Data(kDataFile))) << "the length-taking open creates it";
  }
}

// The table's rows 1..n: security levels 10, 20, ... with their limits.
std::string TableOf(int rows) {
  // Row i differs from its neighbours in three values, so a row shown twice or left out is
  // noticed. Row 1 is "10,61,0,1,5,0".
  std::string file;
  for (int i = 1; i <= rows; ++i) {
    file += std::to_string(10 * i) + "," + std::to_string(60 + i) + ",0," + std::to_string(i) + ",5,0\r\n";
  }
  return file;
}
// Must follow the formulas in TableOf, with its two zeros shown as None.
std::string ShownRowOf(int i) {
  return ShownRow({std::to_string(10 * i), std::to_string(60 + i), "None", std::to_string(i), "5", "None"});
}

std::vector<std::pair<int, std::string>> TableRows(int first, int last) {
  std::vector<std::pair<int, std::string>> rows = {
      {4, "Daily Limits Information"},
      {6, "Security  Time      Calls     Time       Files     Bytes"},
      {7, "Level     Per Day   Per Day   Per Call   Per Day   Per Day"},
  };
  // Each page starts again at screen row 9, whatever its first table row is: row 11 as the first
  // of page 2 lands on 9, and ten rows reach 18.
  for (int i = first; i <= last; ++i) rows.emplace_back(9 + i - first, ShownRowOf(i));
  return rows;
}

TEST(DailyLimitsReport, ViewPagesTenRowsAtATime) {
  // The table's rows and the keys; the first and last table row of each page shown.
  const Case<std::tuple<int, std::vector<DosKey>>, std::vector<std::pair<int, int>>> cases[] = {
      {{1, {OrdinaryKey('S'), OrdinaryKey(' ')}}, {{1, 1}}},
      {{10, {OrdinaryKey('S'), OrdinaryKey(' ')}}, {{1, 10}}, "no empty second page"},
      {{11, {OrdinaryKey('S'), OrdinaryKey(' '), keys::kDown}}, {{1, 10}, {11, 11}}},
      {{11, {OrdinaryKey('S'), keys::kF10}}, {{1, 10}}},
      {{25, {OrdinaryKey('S'), OrdinaryKey(' '), keys::kCtrlF7}}, {{1, 10}, {11, 20}}},
  };
  // The number of waits proves how many pages were shown: three before the view, one for each page
  // and one at the menu. With 25 rows, Ctrl-F7 on page 2 leaves rows 21 to 25 unseen, so five
  // waits and not six come before the menu.
  ForEachCase(cases, [](int rows, const std::vector<DosKey>& keys, const std::vector<std::pair<int, int>>& pages) {
    TestBbs bbs;
    bbs.WriteData(kDataFile, TableOf(rows));
    const auto waits = bbs.Run(kDailyLimits, keys);
    ASSERT_EQ(waits.size(), 4 + pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      ExpectViewRows(waits[3 + p], TableRows(pages[p].first, pages[p].second));
      EXPECT_FALSE(waits[3 + p].CursorVisible());
    }
    ExpectMenuBack(waits.back());
  });
}

TEST(DailyLimitsReport, ViewUsesTheColumnRuleToo) {
  TestBbs bbs;
  // Eleven characters from column 8 end on 18, and 25 nines from column 59 would need column 83 of
  // an 80-column screen.
  bbs.WriteData(kDataFile, "12345678901,2,3,4,5," + std::string(25, '9') + "\r\n");
  const auto waits = bbs.Run(kDailyLimits, {OrdinaryKey('S'), keys::kF10});
  ASSERT_EQ(waits.size(), 5u);
  const TextScreen& page = waits[3];
  // The first value runs past column 18, so the second goes to column 18 of the next row;
  // the last does not fit after column 59, so it starts at column 1 of the row after.
  EXPECT_EQ(RowText(page, 9, 8, 18), "12345678901");
  // The blanks from column 50 to 74 show that no part of the long last value was written on this
  // row before it moved.
  EXPECT_EQ(RowText(page, 10, 8, 74), std::string(10, ' ') + "2         3         4          5" + std::string(25, ' '));
  EXPECT_EQ(RowText(page, 11, 1, 25), std::string(25, '9'));
  // The moved value keeps the view's colours even at column 1, left of where the table normally
  // starts.
  EXPECT_EQ(AttributeAt(page, 11, 1), kWhiteOnBlue);
}

}  // namespace
}  // namespace quillmark
