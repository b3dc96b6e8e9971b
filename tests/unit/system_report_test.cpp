// The System report over real SYSDAT1.DAT files: every field's display rule in SYSTEM.TXT,
// the printer, the three view pages and the faults that bring the menu back.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "test_support.h"

namespace quillmark {
namespace {

using namespace testing;

// Distance from one record to the next. The highest offset written below is 185, so bytes 187 to
// 261 stay filler, and a second record would start at byte 262.
constexpr std::size_t kRecordLength = 262;
const std::string kTitle = "Velbox System Configuration";

// A record whose every reported field holds something, and whose unread bytes and text
// tails hold filler, so a decoder reading the wrong bytes shows.
std::string TypicalRecord() {
  // The filler has to go in first, since the writes below overwrite it in place. A 16-bit read at
  // an offset nobody set gives 0xA5A5, which is -23131 and cannot pass for an expected value.
  std::string record(kRecordLength, '\xA5');
  // Texts are NUL-terminated in fields of fixed width. This one runs from byte 0 to 40, so it
  // holds 40 characters and the NUL, and the next begins at 41.
  PutTextZ(record, 0, "Moorcall Harbour BBS");
  PutTextZ(record, 41, "Ada Moorcall");
  // The length 9 is needed because a string built from the bare literal would end before its NUL.
  // The date fills bytes 82 to 90 exactly.
  PutText(record, 82, std::string("03-15-94\0", 9));
  PutTextZ(record, 91, "ZIP");
  PutInt16(record, 95, 4);
  const int numbers[][2] = {{105, 90}, {107, 3}, {109, 60}, {111, 100}, {113, 10},
                            {115, 30}, {117, 100}, {119, 5}, {173, 20}, {175, 50}, {177, 2}};
  for (const auto& [offset, value] : numbers) PutInt16(record, static_cast<std::size_t>(offset), value);
  // Four bytes, 121 to 124, directly before the first flag at 125.
  PutInt32(record, 121, 123456);
  const int flags[][2] = {{125, 1}, {127, 1}, {129, 0}, {131, 1}, {149, 1}, {151, 0}, {153, 1},
                          {155, 0}, {157, 1}, {159, 0}, {161, 1}, {163, 0}, {165, 1}, {171, 1},
                          {179, 1}, {181, 1}, {183, 0}, {185, 1}};
  for (const auto& [offset, value] : flags) PutInt16(record, static_cast<std::size_t>(offset), value);
  // A recognisable word, so that a search for SECRET finds the password wherever it leaks into a
  // report or onto a screen.
  PutTextZ(record, 133, "SECRET1");
  return record;
}

// Line n of the report is element n - 1, and the tests address lines by that number, so inserting
// a line shifts every list of line numbers below. Labels of numbers end at the colon because the
// value brings its own leading blank, whose place a minus sign takes: " 90 " but "-1 ".
const std::vector<ValueLine> kTypicalLines = {
    {"Board Name.............. : ", "Moorcall Harbour BBS"},
    {"Sysop Name.............. : ", "Ada Moorcall"},
    {"BBS Starting Date....... : ", std::string("03-15-94\0", 9)},
    {"Total Calls............. :", " 123456 "},
    {"Daily Time Limit........ :", " 90 "},
    {"Daily Logon Limit....... :", " 3 "},
    {"Max Time Per Logon...... :", " 60 "},
    {"Min Sysop Security Level :", " 100 "},
    {"New User Security Level. :", " 10 "},
    {"New User Time Limit..... :", " 30 "},
    {"Upload Time Compensation :", " 100 "},
    {"Keyboard Idle Timeout... :", " 5 "},
    {"US Phone Number......... : ", "Yes"},
    {"Auto ANSI Detection..... : ", "No"},
    {"Default Archive Ext..... : ", "ZIP"},
    {"Test Uploads............ : ", "Yes"},
    {"Waiting Messages Check.. : ", "Yes"},
    {"Total Nodes............. :", " 4 "},
    {"SYSTEM Password......... : ", "********"},
    {"File Ratio Type......... : ", "Download Only"},
    {"Phone Busy During Config : ", "Yes"},
    {"Allow One Word Names.... : ", "No"},
    {"Bulletin Menu at Logon.. : ", "Yes"},
    {"Allow Aliases........... : ", "Yes"},
    {"Clear Screen Before Menu : ", "No"},
    {"Exact Match for Dupes... : ", "Yes"},
    {"Disable Birthday Question: ", "No"},
    {"Disable Detailed Log.... : ", "Yes"},
    {"RIPScrip Graphics....... : ", "Yes"},
    {"Attach File Sec Level... :", " 20 "},
    {"@-variable Sec Level.... :", " 50 "},
    {"Fast Logons............. :", " 2 "},
    {"Names Between Nodes..... : ", "Use Real Names"},
    {"Clear Uploads/Downloads. : ", "Yes"},
    {"Clear Private Messages.. : ", "No"},
    {"Clear Private Files..... : ", "Yes"},
};

// The lines as a record of zero bytes shows them: an empty or missing file.
std::vector<ValueLine> ZeroRecordLines() {
  std::vector<ValueLine> lines = kTypicalLines;
  for (std::size_t n : {1, 2, 15}) lines[n - 1].second = "";
  // The date is not cut at its first NUL: all nine stored bytes are expected in the output, here
  // nine NULs.
  lines[2].second = std::string(9, '\0');
  for (std::size_t n : {4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 30, 31, 32}) lines[n - 1].second = " 0 ";
  for (std::size_t n : {13, 14, 16, 17, 24, 25, 26, 27, 28, 29, 34, 35, 36}) lines[n - 1].second = "No";
  for (std::size_t n : {21, 22, 23}) lines[n - 1].second = "Yes";
  lines[19].second = "Security Levels";
  lines[32].second = "Use Aliases";
  return lines;
}

// Offsets of the flags that say "Yes" for 1, and of the three that say "Yes" for 0.
const std::vector<std::size_t> kYesIfOneOffsets = {125, 129, 127, 131, 157, 159, 161, 163, 165, 171, 181, 183, 185};
const std::vector<std::size_t> kYesIfOneLines = {13, 14, 16, 17, 24, 25, 26, 27, 28, 29, 34, 35, 36};
const std::vector<std::size_t> kInvertedOffsets = {151, 153, 155};
const std::vector<std::size_t> kInvertedLines = {21, 22, 23};

// Opens the pull-down, picks the report, answers the prompt with File and dismisses the file
// notice. With the Alt+X that RunProgram appends this makes the five waits ReportFileOf expects.
const std::vector<DosKey> kToFile = {keys::kAltP, OrdinaryKey('s'), OrdinaryKey('f'), OrdinaryKey('x')};

std::string ReportToFile(const std::string& data_file) {
  return ReportFileOf("SYSDAT1.DAT", data_file, kToFile, "SYSTEM.TXT");
}

TEST(SystemReport, EveryFieldsDisplayRuleInTheReportFile) {
  // A change to the typical record; the lines (from 1) that then show another value.
  using Row = testing::Case<std::function<void(std::string&)>, std::map<std::size_t, std::string>>;
  // The value is captured by copy because the returned function runs after this call has ended.
  auto all_flags = [](int value) {
    return [value](std::string& r) {
      for (std::size_t offset : kYesIfOneOffsets) PutInt16(r, offset, value);
      for (std::size_t offset : kInvertedOffsets) PutInt16(r, offset, value);
      // The flags at 149 and 179 choose between two phrases instead of Yes and No, so they stand
      // outside both lists.
      PutInt16(r, 149, value);
      PutInt16(r, 179, value);
    };
  };
  auto flag_lines = [](const char* yes_if_one, const char* inverted, const char* ratio, const char* names) {
    std::map<std::size_t, std::string> lines;
    for (std::size_t n : kYesIfOneLines) lines[n] = yes_if_one;
    for (std::size_t n : kInvertedLines) lines[n] = inverted;
    lines[20] = ratio;
    lines[33] = names;
    return lines;
  };
  const std::string forty(40, 'W');
  // Each row names only the lines that differ; all others must keep their typical value, which
  // also catches a change that spills into a neighbouring field. Flags 2 and -1 are neither 1 nor
  // 0, so the ordinary flags and the inverted ones both say No.
  const Row cases[] = {
      {[](std::string&) {}, {}, "typical"},
      {all_flags(0), flag_lines("No", "Yes", "Security Levels", "Use Aliases"), "flags 0"},
      {all_flags(1), flag_lines("Yes", "No", "Download Only", "Use Real Names"), "flags 1"},
      {all_flags(2), flag_lines("No", "No", "Security Levels", "Use Aliases"), "flags 2"},
      {all_flags(-1), flag_lines("No", "No", "Security Levels", "Use Aliases"), "flags -1"},
      {[](std::string& r) {
         PutInt16(r, 105, -1);
         PutInt16(r, 95, -32768);
         PutInt16(r, 177, -7);
         // As an unsigned number this would be 2147483648; the report is expected to read it as
         // signed and print -2147483648.
         PutInt32(r, 121, 0x80000000LL);  // Total Calls with its top bit set
       },
       {{5, "-1 "}, {18, "-32768 "}, {32, "-7 "}, {4, "-2147483648 "}},
       "negative numbers"},
      {[](std::string& r) {
         PutInt16(r, 119, 32767);
         PutInt32(r, 121, 0x7FFFFFFF);
       },
       {{12, " 32767 "}, {4, " 2147483647 "}},
       "largest numbers"},
      {[](std::string& r) {
         // Only the first byte changes, so "oorcall Harbour BBS" is still stored behind the NUL
         // and must not show.
         r[0] = '\0';
         r[41] = '\0';
         r[91] = '\0';
       },
       {{1, ""}, {2, ""}, {15, ""}},
       "empty texts"},
      {[&](std::string& r) {
         // Forty characters and the NUL fill bytes 0 to 40, the widest text that leaves the next
         // field intact.
         PutTextZ(r, 0, forty);
         PutTextZ(r, 41, std::string(40, 's'));
         PutTextZ(r, 91, "LZH");
       },
       {{1, forty}, {2, std::string(40, 's')}, {15, "LZH"}},
       "full-width texts"},
      {[](std::string& r) { PutText(r, 82, std::string("1-2-94\0\xA5Z", 9)); },
       {{3, std::string("1-2-94\0\xA5Z", 9)}},
       "date keeps every stored byte"},
      {[](std::string& r) { PutText(r, 133, std::string(16, 'P')); }, {}, "password without a NUL is still masked"},
      {[](std::string& r) { r[133] = '\0'; }, {}, "empty password is masked"},
  };
  testing::ForEachNamedCase(cases, [](const std::function<void(std::string&)>& change,
                                      const std::map<std::size_t, std::string>& changed_lines) {
    std::string record = TypicalRecord();
    change(record);
    std::vector<ValueLine> lines = kTypicalLines;
    // Map keys are line numbers from 1, hence the n - 1.
    for (const auto& [n, value] : changed_lines) lines[n - 1].second = value;
    // A second record that the report must not read.
    const std::string report = ReportToFile(record + std::string(kRecordLength, 'Z'));
    // The whole file is compared, so a stray Z from the second record or an extra page would fail
    // here. Title column 27 means 26 blanks before the title.
    EXPECT_EQ(report, ExpectedPage(27, kTitle, lines));
    EXPECT_EQ(report.find("SECRET"), std::string::npos);
  });
}

TEST(SystemReport, TheFirstLinesOfTheFileByteForByte) {
  const std::string report = ReportToFile(TypicalRecord());
  // Spelled out as literals instead of taken from ExpectedPage and kProgramBanner, so that a
  // mistake in those helpers cannot hide the same mistake in the program.
  const std::string head = std::string(17, ' ') + "Quillmark Version 1.0 by Moorcall's Software\r\n\r\n" +
                           std::string(26, ' ') + "Velbox System Configuration\r\n\r\n\r\n" +
                           "         Board Name.............. : Moorcall Harbour BBS\r\n";
  EXPECT_EQ(report.substr(0, head.size()), head);
  EXPECT_NE(report.find("\r\n         Total Calls............. : 123456 \r\n"), std::string::npos);
  EXPECT_EQ(report.substr(report.size() - 3), "\f\r\n");
}

// An empty or missing SYSDAT1.DAT prints as this record of zeros (every_report_test.cpp).
TEST(SystemReport, ZerosAndAShortDataFile) {
  EXPECT_EQ(ReportToFile(std::string(262, '\0')), ExpectedPage(27, kTitle, ZeroRecordLines()));

  // The bytes of record 1 past the end of a short file read as zeros.
  std::vector<ValueLine> short_lines = ZeroRecordLines();
  for (std::size_t n : {1, 2, 3, 15}) short_lines[n - 1] = kTypicalLines[n - 1];
  EXPECT_EQ(ReportToFile(TypicalRecord().substr(0, 95)), ExpectedPage(27, kTitle, short_lines));
}

TEST(SystemReport, HomeDirectoryThatDoesNotExistIsAFault) {
  TempDir dir;
  WriteFile(dir / "QUILMARK.CFG", (dir / "missing").string() + "\r\nLPT1\r\n");
  const auto waits = RunProgram(dir.Path(), {keys::kAltP, OrdinaryKey('s')});
  ASSERT_EQ(waits.size(), 3u);
  ExpectFaultNoticeBack(waits[2], "\\SYSDAT1.DAT could not be read");
  // The folder as QUILMARK.CFG spells it, though it is looked for in upper case.
  EXPECT_NE(RowText(waits[2], 22).find("/missing does not exist"), std::string::npos) << RowText(waits[2], 22);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(SystemReport, FileChoiceReplacesAnOldReport) {
  TempDir dir;
  WriteConfiguration(dir.Path(), dir.Path().string());
  WriteFile(dir / "SYSDAT1.DAT", TypicalRecord());
  // Longer than the new page, so old bytes would remain at the end if the file were overwritten
  // without being shortened.
  WriteFile(dir / "SYSTEM.TXT", std::string(5000, 'o'));
  RunProgram(dir.Path(), kToFile);
  EXPECT_EQ(ReadFile(dir / "SYSTEM.TXT"), ExpectedPage(27, kTitle, kTypicalLines));
  // And a second run replaces the first.
  std::string record = TypicalRecord();
  // Leaves "l Harbour BBS" behind the new NUL, which must not reach the report.
  PutTextZ(record, 0, "Second");
  WriteFile(dir / "SYSDAT1.DAT", record);
  RunProgram(dir.Path(), kToFile);
  std::vector<ValueLine> lines = kTypicalLines;
  lines[0].second = "Second";
  EXPECT_EQ(ReadFile(dir / "SYSTEM.TXT"), ExpectedPage(27, kTitle, lines));
}

TEST(SystemReport, FailingWriteGoesBackToTheMenu) {
  TempDir dir;
  WriteConfiguration(dir.Path(), dir.Path().string());
  WriteFile(dir / "SYSDAT1.DAT", TypicalRecord());
  // On Linux /dev/full can be opened but every write to it fails for lack of space, which puts the
  // fault in the writing and not in the opening.
  std::filesystem::create_symlink("/dev/full", dir / "SYSTEM.TXT");
  // After the fault the menu bar takes Alt+P again: the program is still usable.
  const auto waits = RunProgram(dir.Path(), {keys::kAltP, OrdinaryKey('s'), OrdinaryKey('f'), OrdinaryKey('x'), keys::kAltP, keys::kEscape});
  ASSERT_EQ(waits.size(), 7u);
  ExpectFaultNoticeBack(waits[4], "SYSTEM.TXT could not be written", "No space left on device");
  ExpectMenuBack(waits[6]);  // the menu's next action painted over the notice
}

TEST(SystemReport, PrinterThatCannotBeOpenedFailsAfterTheKey) {
  TempDir dir;
  WriteConfiguration(dir.Path(), dir.Path().string(), "LPT1");
  WriteFile(dir / "SYSDAT1.DAT", TypicalRecord());
  const auto waits = RunProgram(dir.Path(), {keys::kAltP, OrdinaryKey('s'), OrdinaryKey('p'), keys::kEnter});
  ASSERT_EQ(waits.size(), 5u);
  // This screen waits before any attempt to open the printer, so the user can still switch it on;
  // the fault follows only after Enter.
  EXPECT_EQ(RowText(waits[3], 9, 6, 72), "Please make sure that the printer is online and then press <ENTER>.");
  ExpectFaultNoticeBack(waits[4], "Printer LPT1 could not be opened");
  EXPECT_NE(RowText(waits[4], 22).find("dev-lp0"), std::string::npos) << RowText(waits[4], 22);
  // A missing device must not be created as an ordinary file, or the page would vanish into it
  // unnoticed.
  EXPECT_FALSE(std::filesystem::exists(dir / "dev-lp0"));
  EXPECT_FALSE(std::filesystem::exists(dir / "SYSTEM.TXT"));
}

TEST(SystemReport, PrinterDeviceFileGetsThePageAppended) {
  TempDir dir;
  WriteConfiguration(dir.Path(), dir.Path().string(), "printer.out");
  WriteFile(dir / "SYSDAT1.DAT", TypicalRecord());
  // Existing content stands for an earlier job: a printer is appended to, while SYSTEM.TXT is
  // replaced.
  WriteFile(dir / "printer.out", "earlier job\r\n");
  const auto waits = RunProgram(dir.Path(), {keys::kAltP, OrdinaryKey('s'), OrdinaryKey('P'), keys::kEnter});
  EXPECT_EQ(waits.size(), 5u);
  EXPECT_EQ(ReadFile(dir / "printer.out"), "earlier job\r\n" + ExpectedPage(27, kTitle, kTypicalLines));
  EXPECT_FALSE(std::filesystem::exists(dir / "SYSTEM.TXT"));
}

TEST(SystemReport, ThreeViewPagesThenTheMenu) {
  TempDir dir;
  WriteConfiguration(dir.Path(), dir.Path().string());
  WriteFile(dir / "SYSDAT1.DAT", TypicalRecord());
  const auto waits = RunProgram(dir.Path(), {keys::kAltP, OrdinaryKey('s'), OrdinaryKey('s'), keys::kTab, OrdinaryKey(' '), OrdinaryKey('x')});
  ASSERT_EQ(waits.size(), 7u);
  const TextScreen& prompt = waits[2];
  EXPECT_EQ(RowText(prompt, 25), std::string(27, ' ') + "Velbox System Information" + std::string(28, ' '));
  ExpectViewRows(waits[3], PageRows(kTitle, ValueLinesOf(kTypicalLines, 1, 13)));
  ExpectViewRows(waits[4], PageRows(kTitle, ValueLinesOf(kTypicalLines, 14, 26)));
  ExpectViewRows(waits[5], PageRows(kTitle, ValueLinesOf(kTypicalLines, 27, 36)));
  ExpectMenuBack(waits[6]);
  for (const TextScreen& screen : waits) EXPECT_FALSE(ScreenShows(screen, "SECRET"));
}

TEST(SystemReport, FullWidthBoardNameEndsInsideTheFrame) {
  TempDir dir;
  WriteConfiguration(dir.Path(), dir.Path().string());
  std::string record = TypicalRecord();
  PutTextZ(record, 0, std::string(40, 'B'));
  WriteFile(dir / "SYSDAT1.DAT", record);
  // F10 leaves from the first page at once, so there are five waits and not seven.
  const auto waits = RunProgram(dir.Path(), {keys::kAltP, OrdinaryKey('s'), OrdinaryKey('S'), keys::kF10});
  ASSERT_EQ(waits.size(), 5u);
  // The 27-character label starts in column 8, so the value takes columns 35 to 74 and the frame
  // in column 75 must survive.
  EXPECT_EQ(RowText(waits[3], 6, 35, 75), std::string(40, 'B') + "\xB3");
}

}  // namespace
}  // namespace quillmark
