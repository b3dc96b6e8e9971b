// Every report's screen view seen through a real terminal, on the sample board: the
// destination prompt, the pages in the blue box, the keys that turn them and the keys that
// leave them, the nothing-to-view notices, the Users file notice, and data bytes that must
// show as code page 437 glyphs.
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cp437_glyphs.h"
#include "e2e_support.h"

namespace quillmark::e2e::reports {
namespace {

// The 36 fields of the System report come 13, 13 and 10 to a page, 13 lines being the most that a
// page holds in these tables. A label is filled with dots to 24 characters and followed by " : ",
// so values line up 27 columns after the start of the line.
const ExpectedPage kSystemPage1{"Velbox System Configuration",
                                {"Board Name.............. : Harbor Lights BBS",
                                 "Sysop Name.............. : Gordon Pell",
                                 "BBS Starting Date....... : 03-14-91",  // and the NUL byte, a blank
                                 "Total Calls............. : 48213",
                                 "Daily Time Limit........ : 90",
                                 "Daily Logon Limit....... : 4",
                                 "Max Time Per Logon...... : 60",
                                 "Min Sysop Security Level : 100",
                                 "New User Security Level. : 10",
                                 "New User Time Limit..... : 30",
                                 "Upload Time Compensation : 100",
                                 "Keyboard Idle Timeout... : 5",
                                 "US Phone Number......... : Yes"}};
// The heading is the same on the three System pages, so a test that wants to know which page is up
// has to compare the lines as well. The password is expected as eight asterisks in place of its
// text.
const ExpectedPage kSystemPage2{"Velbox System Configuration",
                                {"Auto ANSI Detection..... : Yes",
                                 "Default Archive Ext..... : ZIP",
                                 "Test Uploads............ : Yes",
                                 "Waiting Messages Check.. : Yes",
                                 "Total Nodes............. : 2",
                                 "SYSTEM Password......... : ********",
                                 "File Ratio Type......... : Security Levels",
                                 "Phone Busy During Config : Yes",
                                 "Allow One Word Names.... : No",
                                 "Bulletin Menu at Logon.. : Yes",
                                 "Allow Aliases........... : Yes",
                                 "Clear Screen Before Menu : Yes",
                                 "Exact Match for Dupes... : No"}};
// "Disable Birthday Question" has 25 characters, one more than the other labels, and takes the
// blank before the colon. The colon and the value therefore stay in the same columns as on the
// lines below it.
const ExpectedPage kSystemPage3{"Velbox System Configuration",
                                {"Disable Birthday Question: No",
                                 "Disable Detailed Log.... : No",
                                 "RIPScrip Graphics....... : Yes",
                                 "Attach File Sec Level... : 30",
                                 "@-variable Sec Level.... : 80",
                                 "Fast Logons............. : 90",
                                 "Names Between Nodes..... : Use Real Names",
                                 "Clear Uploads/Downloads. : No",
                                 "Clear Private Messages.. : Yes",
                                 "Clear Private Files..... : Yes"}};

// The 22 node fields split into 13 here and 9 on the next page.
const ExpectedPage kNodePage1{"Velbox Node Information",
                              {"Serial Port............. : 1",
                               "Initialization String... : AT&F1E0V1X4&C1&D2S0=0S95=44M1L1",
                               "Initial Baud Rate....... : 57600",
                               "IRQ Setting............. : Standard",
                               "Error Correcting Message : /ARQ",
                               "Lock Serial Port........ : Yes",
                               "RTS/CTS Flow Control.... : Yes",
                               "1/10 Sec. Delay For ATA. : 5",
                               "No. of Rings Before ATA. : 1",
                               "Allow 300 Baud Callers.. : No",
                               "Allow 1200 Baud Callers. : Yes",
                               "Allow 2400 Baud Callers. : Yes",
                               "Page Bell............... : On"}};
const ExpectedPage kNodePage2{"Velbox Node Information",
                              {"Direct Screen Writes.... : Yes",
                               "Use Node DISPLAY Dir.... : No",
                               "Node Security Level..... : 10",
                               "Node Number............. : 1",
                               "Busy During Events...... : Yes",
                               "Reset Modem String...... : ATZ^M",
                               "Answer String........... : ATA^M",
                               "Phone On Hook String.... : ATH0^M",
                               "Phone Off Hook String... : ATH1M0^M"}};

// This string has to stay above the pages that copy it. Objects at namespace scope in one source
// file are initialised in the order they are written, so a page placed before it would copy a
// string not yet constructed.
const std::string kUserOneHeading = "User 1 of 25: Gordon Pell";
const ExpectedPage kUserOnePage1{kUserOneHeading,
                                 {"Name.................... : Gordon Pell",
                                  "Alias................... : Lightkeeper",
                                  "Password................ : ********",
                                  "City, State............. : Portland, ME",
                                  "Telephone Number........ : 207-555-0100",
                                  "Birth Date.............. : 09-02-58",
                                  "Security Level.......... : 100",
                                  "Locked Out.............. : No",
                                  "Delete During Next Pack. : No",
                                  "Date of First Call...... : 03-14-91",
                                  "Time of Last Call....... : 06-28-96 07:42",
                                  "Date of Last File Check. : 06-28-96",
                                  "Minutes Left Today...... : 999"}};
// Pages 1 and 2 are full with 13 lines and the third has the other 9, which makes three pages a
// user. That count is what the page arithmetic in the tests further down rests on.
const ExpectedPage kUserOnePage2{kUserOneHeading,
                                 {"Total Calls............. : 6125",
                                  "Calls Today............. : 3",
                                  "Expert Mode............. : Super Expert",
                                  "Default Protocol........ : Zmodem",
                                  "MultiNode Chat Status... : Available",
                                  "Default Editor.......... : Full Screen Editor",
                                  "Check for Waiting Msgs.. : Yes",
                                  "Subscription Expires.... : None",
                                  "Files Uploaded.......... : 1480",
                                  "Files Downloaded........ : 212",
                                  "K Bytes Uploaded........ : 301422",
                                  "K Bytes Downloaded...... : 18844",
                                  "Messages Posted......... : 2290"}};

// The sysop's last call was on the 28th: on a 28th the stored counters of the day show.
ExpectedPage UserOnePage3() {
  // The date is read when the page is asked for, not when the test program loads, so this page is
  // a function while the other two are constants.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // Just the day of the month is compared, not the month or year. A last call of 06-28-96
  // therefore counts as today on the 28th of any month, with 1 file and 143360 bytes expected; on
  // other days both counters are expected as 0.
  const bool same_day = local.tm_mday == 28;
  return {kUserOneHeading,
          {"Welcome Display in QWK.. : Yes", "Goodbye Display in QWK.. : No", "Bulletins in QWK........ : Yes",
           "New Files in QWK........ : Yes", "Newsletter in QWK....... : No", "QWK Mail Network Node... : No",
           "Archive Used For QWK.... : ZIP",
           std::string("Number of Files DL Today : ") + (same_day ? "1" : "0"),
           std::string("Number of Bytes DL Today : ") + (same_day ? "143360" : "0")}};
}

// A conference has 13 fields, exactly one full page, so one key leads to the next conference. The
// empty Network value is expected as its label with nothing after it.
const ExpectedPage kConferencePage1{"Message Conference Record Number 1 of 7",
                                    {"Conference Description.. : Main Board - General Chatter",
                                     "Read Message Security... : 10",
                                     "Post Message Security... : 10",
                                     "Private Conference...... : No",
                                     "Alias Conference........ : No",
                                     "Allow Private Posts..... : Yes",
                                     "Allow Public Posts...... : Yes",
                                     "Networked Conference.... : No",
                                     "Network................. : ",
                                     "Fido-Style NetMail Conf. : No",
                                     "User Message Deletion... : Allowed",
                                     "Purge Msgs Older Than... : 90",
                                     "Msg Pack Backup File.... : Yes"}};

// The 11 fields of an area leave no room for its ten other paths, which go on a page of their own,
// built by OtherPathsPage().
const ExpectedPage kFileAreaPage1{"File Area Record Number 1 of 12",
                                  {"File Area Description.. : New Uploads (Awaiting Sysop Check)",
                                   "File Area Security..... : 80",
                                   "File Area Sort Type.... : By Date",
                                   "Private File Area...... : Yes",
                                   "Alias File Area........ : No",
                                   "CD-ROM File Area....... : No",
                                   "File Area Path......... : C:\\VELBOX\\FILES\\NEWUP",
                                   "File Area Upload Path.. : C:\\VELBOX\\FILES\\NEWUP",
                                   "File Area File List.... : C:\\VELBOX\\LISTS\\NEWUP.LST",
                                   "File Area Upload List.. : C:\\VELBOX\\LISTS\\NEWUP.LST",
                                   "File Area Index File... : C:\\VELBOX\\INDEX\\NEWUP.IDX"}};

// The second page of a file area. Its heading repeats the area's description instead of a record
// number, so the description passed in must be the one shown on the area's first page.
ExpectedPage OtherPathsPage(const std::string& description, const std::vector<std::string>& paths) {
  ExpectedPage page{"Other Paths - " + description, {}};
  // Ten lines are expected however many paths the area has. With the one path D:\ARCHIVE\UTILS the
  // first line holds it and the other nine are bare labels; paths after the tenth would be
  // ignored.
  for (std::size_t n = 0; n < 10; ++n) {
    page.lines.push_back("Other File Path........ : " + (n < paths.size() ? paths[n] : std::string()));
  }
  return page;
}

// The last two arguments are both Yes or No texts and easy to swap: the slide comes first, then
// whether the event has already run today.
ExpectedPage EventPage(int number, const char* day, const char* time, const char* file, const char* slide,
                       const char* executed) {
  // The total is fixed at the sample board's 8 events, so this helper does not fit a board with
  // another number of them.
  return {"Event Record Number " + std::to_string(number) + " of 8",
          {std::string("Event Day.................... : ") + day, std::string("Event Time................... : ") + time,
           std::string("Event File................... : ") + file,
           std::string("Event Slide.................. : ") + slide,
           std::string("Event Already Executed Today. : ") + executed}};
}

// A daily-limits row as the view places it: the six values at columns 8, 18, 28, 38, 49, 59.
std::string LimitRow(const std::array<const char*, 6>& values) {
  // These offsets count from the start of the line, which the view puts at column 8, so offset 41
  // lands in column 49.
  static constexpr std::array<std::size_t, 6> kOffsets = {0, 10, 20, 30, 41, 51};
  std::string row;
  for (std::size_t n = 0; n < values.size(); ++n) {
    // The row is filled with blanks up to the offset before the value is added, so values are
    // left-aligned. For the first sample row "5" is at 0, "15" at 10, "1" at 20, "15" at 30, "1"
    // at 41 and "102400" at 51, which makes 57 characters.
    row = Padded(row, kOffsets[n]) + values[n];
  }
  return row;
}

// The two header lines and the empty line under them are expected on every page of the report, not
// just on the first. With ten rows that makes 13 lines, as many as the fullest pages of the other
// reports.
ExpectedPage DailyLimitsPage(const std::vector<std::array<const char*, 6>>& rows) {
  ExpectedPage page{"Daily Limits Information",
                    {"Security  Time      Calls     Time       Files     Bytes",
                     "Level     Per Day   Per Day   Per Call   Per Day   Per Day", ""}};
  for (const auto& row : rows) page.lines.push_back(LimitRow(row));
  return page;
}

// It adds nothing to its base but a suite name of its own, under which the tests below are listed
// and can be filtered.
class ReportViewEndToEnd : public ReportEndToEnd {};

TEST_F(ReportViewEndToEnd, SystemPromptThenThreePagesTurnedByAnyKeyAndAnyKeyAfterTheLast) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  ASSERT_NO_FATAL_FAILURE(OpenReport(kSystemReport));
  session_.SendKeys({"s"});
  ASSERT_TRUE(WaitForPage(kSystemPage1));
  // The exact cells of the first value and of the exit hint, white on blue.
  const CapturedScreen page1 = session_.Capture();
  EXPECT_EQ(page1.At(6, 8).DosAttribute(), 0x1F);
  EXPECT_EQ(page1.At(6, 35).glyph, "H");
  EXPECT_EQ(page1.Text(21, 34, 12), "<F10> - Exit");
  EXPECT_EQ(page1.At(21, 34).DosAttribute(), 0x1F);
  EXPECT_EQ(session_.PaneFormat("#{cursor_flag}"), "0");

  session_.SendKeys({"Tab"});
  ASSERT_TRUE(WaitForPage(kSystemPage2));
  session_.SendKeys({"Space"});
  ASSERT_TRUE(WaitForPage(kSystemPage3));
  session_.SendKeys({"x"});
  ASSERT_TRUE(WaitForBareDesktop());
}

// A paste of ESC [ and megabytes of digits is one overlong sequence: dropped whole and at
// once, so the view stays on its page, and the key after it turns the page.
TEST_F(ReportViewEndToEnd, PastedOverlongSequenceIsDroppedWhole) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  ASSERT_NO_FATAL_FAILURE(OpenReport(kSystemReport));
  session_.SendKeys({"s"});
  ASSERT_TRUE(WaitForPage(kSystemPage1));
  // 2 << 20 is 2,097,152 digits, and the ~ is the byte that ends the sequence. A digit let through
  // as a key would turn a page by itself, and the single x after the paste would no longer be the
  // key that leads to page 2.
  session_.PasteBytes("\x1b[" + std::string(2 << 20, '7') + "~");
  session_.SendKeys({"x"});
  ASSERT_TRUE(WaitForPage(kSystemPage2));
  session_.SendKeys({"F10"});
  ASSERT_TRUE(WaitForBareDesktop());
}

// Clicks, releases and wheel turns from a terminal left in a mouse mode by another program:
// X10, SGR and urxvt reports, each read whole and dropped.
const char* const kMouseReports[] = {"\x1b[M !!", "\x1b[M#!!", "\x1b[<0;10;5M", "\x1b[<0;10;5m", "\x1b[<64;3;3M",
                                     "\x1b[32;10;5M"};

// On the pull-down menu a click is not Enter: the highlight stays on Users and the next key
// moves it.
TEST_F(ReportViewEndToEnd, MouseReportsAtTheMenuChooseNothing) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  session_.SendKeys({"M-p"});
  ASSERT_TRUE(session_.WaitForText(kAboutRow, 3, "About Quillmark"));
  session_.SendKeys({"Down", "Down"});
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return s.At(5, 2).DosBackground() == 2; }, "Users lit"));
  for (const char* report : kMouseReports) session_.SendBytes(report);
  session_.SendKeys({"Up"});
  ASSERT_TRUE(session_.WaitFor(
      [](const CapturedScreen& s) { return s.At(4, 2).DosBackground() == 2 && s.At(5, 2).DosBackground() == 7; },
      "the highlight on Node"));
  EXPECT_FALSE(session_.Capture().Contains("<S>creen"));
}

// In a view no report turns a page: the key after them turns just one.
TEST_F(ReportViewEndToEnd, MouseReportsInAViewTurnNoPage) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  ASSERT_NO_FATAL_FAILURE(OpenReport(kSystemReport));
  session_.SendKeys({"s"});
  ASSERT_TRUE(WaitForPage(kSystemPage1));
  // Six reports go in with no wait between them. If one of them, or its tail, counted as a key, it
  // would turn a page before the x does.
  for (const char* report : kMouseReports) session_.SendBytes(report);
  session_.SendKeys({"x"});
  ASSERT_TRUE(WaitForPage(kSystemPage2));
  // The second key confirms the count: two keys after the reports, two pages on from page 1.
  session_.SendKeys({"x"});
  ASSERT_TRUE(WaitForPage(kSystemPage3));
}

// Esc, then 0 typed 200 ms later, is F10 under the program's own Esc delay: the view ends
// on its first page.
TEST_F(ReportViewEndToEnd, EscThenZeroAtTypingSpeedEndsTheView) {
  StartOptions options;
  // Clearing this option leaves the program on its built-in Esc delay instead of the one the tests
  // set. The board is made and the program started in separate steps so that the options can be
  // passed.
  options.escape_delay_ms.reset();
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  ASSERT_NO_FATAL_FAILURE(StartProgram(false, options));
  ASSERT_NO_FATAL_FAILURE(OpenReport(kSystemReport));
  session_.SendKeys({"s"});
  ASSERT_TRUE(WaitForPage(kSystemPage1));
  // Escape goes out as a plain key here, not through SendEscapeAlone(), because the test wants the
  // 0 to be joined to it.
  session_.SendKeys({"Escape"});
  // The pause has to be shorter than the program's Esc delay. Read as two separate keys, Esc would
  // turn to page 2 and 0 to page 3, and the bare desktop awaited below would not come.
  std::this_thread::sleep_for(200ms);
  session_.SendKeys({"0"});
  ASSERT_TRUE(WaitForBareDesktop());
}

// The way out of every view from its first page: F10, or Ctrl+F7 (xterm's ESC [ 1 8 ; 5 ~),
// which upper-cases to F10's code. The menu works again afterwards.
struct ExitCase {
  // Held as a string because ExitCases() joins it together at run time; a plain pointer to the
  // joined text would be left dangling. It also becomes part of the test's name, so it must be
  // unique and made of letters, digits and underscores.
  std::string name;
  ReportEntry report;
  std::string first_heading;  // row 4 of the first page
  bool by_ctrl_f7;
};

// GoogleTest finds this function through the type of its argument and prints the case's name in
// listings and failures instead of the raw bytes of the struct.
void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

class ReportViewExitEndToEnd : public ReportEndToEnd, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ReportViewExitEndToEnd, ExitKeyOnTheFirstPageEndsTheView) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  ASSERT_NO_FATAL_FAILURE(OpenReport(GetParam().report));
  session_.SendKeys({"s"});
  ASSERT_TRUE(session_.WaitForText(4, kViewColumn, GetParam().first_heading));
  ASSERT_TRUE(session_.WaitForText(21, 34, "<F10> - Exit"));
  if (GetParam().by_ctrl_f7) {
    session_.SendBytes("\x1b[18;5~");
  } else {
    session_.SendKeys({"F10"});
  }
  ASSERT_TRUE(WaitForBareDesktop());
  session_.SendKeys({"M-p"});
  EXPECT_TRUE(session_.WaitForText(kAboutRow, 3, "About Quillmark"));
}

// Each sample view gives two cases, one for each way out, so a view added to kSampleReportViews is
// covered here without further work. A view named Node would give NodeF10 and NodeCtrlF7.
std::vector<ExitCase> ExitCases() {
  std::vector<ExitCase> cases;
  for (const SampleReportView& report : kSampleReportViews) {
    cases.push_back({std::string(report.name) + "F10", report.report, report.first_heading, false});
    cases.push_back({std::string(report.name) + "CtrlF7", report.report, report.first_heading, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportViewExitEndToEnd, ::testing::ValuesIn(ExitCases()),
                         [](const auto& info) { return info.param.name; });

// Enter turns the page and Down ends the view, which shows that an arrow key has no scrolling
// meaning here: after the last page it leaves like any other key.
TEST_F(ReportViewEndToEnd, NodeShowsBothPagesAndAnyKeyAfterTheSecondEndsIt) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  ASSERT_NO_FATAL_FAILURE(OpenReport(kNodeReport));
  session_.SendKeys({"s"});
  ASSERT_TRUE(WaitForPage(kNodePage1));
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForPage(kNodePage2));
  session_.SendKeys({"Down"});
  ASSERT_TRUE(WaitForBareDesktop());
}

TEST_F(ReportViewEndToEnd, UsersShowThreePagesAUserAndDownRightOrEnterTurnThem) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  ASSERT_NO_FATAL_FAILURE(OpenReport(kUsersReport));
  session_.SendKeys({"s"});
  ASSERT_TRUE(WaitForPage(kUserOnePage1));
  session_.SendKeys({"Down"});
  ASSERT_TRUE(WaitForPage(kUserOnePage2));
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForPage(UserOnePage3()));
  session_.SendKeys({"Right"});
  // User 2's first page: the heading names the user of the name line.
  EXPECT_TRUE(session_.WaitFor(
      [](const CapturedScreen& s) {
        const std::string name = s.Text(4, kViewColumn + 14, 20);
        return s.Text(4, kViewColumn, 14) == "User 2 of 25: " && name != std::string(20, ' ') &&
               s.Text(6, kViewColumn, 27) == "Name.................... : " && s.Text(6, kViewColumn + 27, 20) == name;
      },
      "page 1 of user 2"));
}

TEST_F(ReportViewEndToEnd, UsersF10OnPageTwoOfUserFiveEndsTheView) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  ASSERT_NO_FATAL_FAILURE(OpenReport(kUsersReport));
  session_.SendKeys({"s"});
  ASSERT_TRUE(WaitForPage(kUserOnePage1));
  // Page 1 of each user starts with the name line, page 2 with Total Calls, page 3 with the
  // QWK welcome line; every key the view gives no meaning of its own turns the pages.
  const char* const first_labels[] = {"Name......", "Total Call", "Welcome Di"};
  const char* const keys[] = {"Right", "a", "Space", "Enter", "Tab", "IC", "DC", "z", "F2", "Tab",
                              "NPage", "1", "Down"};
  int user = 1;
  int page = 1;
  for (const char* key : keys) {
    SCOPED_TRACE(std::string("key ") + key);
    session_.SendKeys({key});
    if (++page > 3) {
      page = 1;
      ++user;
    }
    ASSERT_TRUE(session_.WaitForText(4, kViewColumn, "User " + std::to_string(user) + " of 25: "));
    ASSERT_TRUE(session_.WaitForText(6, kViewColumn, first_labels[page - 1]));
  }
  ASSERT_EQ(user, 5);
  ASSERT_EQ(page, 2);
  session_.SendKeys({"F10"});
  ASSERT_TRUE(WaitForBareDesktop());
}

// USERS.TXT is a pipe the test holds, so the notice is sure to be seen while the file is
// written: the title on the status line, "Now Printing Records to File, " and a blinking red
// "Please Wait!".
TEST_F(ReportViewEndToEnd, UsersToFileShowsTheNoticeWhileWriting) {
  ASSERT_NO_FATAL_FAILURE(StartUsersToFileIntoAHeldPipe());
  const auto notice_shown = [](const CapturedScreen& s) {
    return s.Text(12, 20, 30) == "Now Printing Records to File, " && s.Text(12, 50, 12) == "Please Wait!";
  };
  ASSERT_TRUE(session_.WaitFor(notice_shown, "the file notice")) << session_.Capture().Dump();
  // Capturing again is sound because the program is held by the full pipe until the test reads
  // from it, so the notice cannot go away in between.
  const CapturedScreen screen = session_.Capture();
  EXPECT_TRUE(screen.HasRun(25, 1, StatusLine(kUsersReport.title), 0, 7));
  // The box runs from column 18 to 63, 46 columns. On row 12 these are 2 for the left edge and a
  // blank, 30 for the first text, 12 for "Please Wait!" from column 50, and 2 for a blank and the
  // right edge.
  EXPECT_TRUE(screen.HasRun(11, 18, "┌" + Repeat("─", 44) + "┐", 0, 7));
  EXPECT_TRUE(screen.HasRun(12, 18, "│ ", 0, 7));
  EXPECT_TRUE(screen.HasRun(12, 20, "Now Printing Records to File, ", 0, 7));
  EXPECT_TRUE(screen.HasRun(12, 50, "Please Wait!", 4, 7));
  // 0xF4 is the blink bit 0x80, the grey background 0x70 and the red text 4. Comparing the whole
  // attribute brings in the blink, which the two colours given to HasRun() above do not mention.
  for (int column = 50; column < 62; ++column) EXPECT_EQ(screen.At(12, column).DosAttribute(), 0xF4) << column;
  EXPECT_TRUE(screen.HasRun(12, 62, " │", 0, 7));
  EXPECT_TRUE(screen.HasRun(13, 18, "└" + Repeat("─", 44) + "┘", 0, 7));
  // The notice stays until the menu's desktop replaces it, after the last user.
  ASSERT_TRUE(held_report_->ReadToTheEnd());
  // The last user's heading shows that the whole report was written once the pipe was read, and
  // that the wait did not cut it short.
  EXPECT_NE(held_report_->Received().find(HeldUserHeading(kHeldUsers)), std::string::npos);
  EXPECT_TRUE(WaitForBareDesktop());
}

// Without colours the blinking red "Please Wait!" still blinks, and is underlined against
// its reversed box; with 8 colours it keeps its DOS look.
class UsersNoticeTerminalTypeEndToEnd : public ReportEndToEnd, public ::testing::WithParamInterface<std::string> {};

TEST_P(UsersNoticeTerminalTypeEndToEnd, BlinkingTextStillBlinksAndStandsOut) {
  ASSERT_NO_FATAL_FAILURE(MakeBoard(kHeldUsers));
  held_report_.emplace(board_ / "USERS.TXT");
  ASSERT_TRUE(held_report_->Valid()) << "cannot make the USERS.TXT pipe";
  StartOptions options;
  options.environment = {{"TERM", GetParam()}};
  ASSERT_NO_FATAL_FAILURE(StartProgram(false, options));
  // The way in, by the glyphs alone: the shared checks of the prompt expect full colour.
  session_.SendKeys({"M-p"});
  ASSERT_TRUE(session_.WaitForText(kAboutRow, 3, "About Quillmark"));
  session_.SendKeys({"u"});
  ASSERT_TRUE(session_.WaitForText(12, 20, "<S>creen"));
  session_.SendKeys({"f"});
  ASSERT_TRUE(session_.WaitForText(13, 28, "Press any key to continue"));
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(session_.WaitForText(12, 50, "Please Wait!"));
  const CapturedScreen screen = session_.Capture();
  for (int column = 50; column < 62; ++column) {
    const ScreenCell& cell = screen.At(12, column);
    EXPECT_TRUE(cell.blink) << column;
    if (GetParam() == "vt100") {
      EXPECT_TRUE(cell.reverse && cell.underline) << column;
    } else {
      EXPECT_EQ(cell.DosAttribute(), 0xF4) << column;
    }
  }
  const ScreenCell& text = screen.At(12, 20);
  EXPECT_FALSE(text.blink || text.underline);
  ASSERT_TRUE(held_report_->ReadToTheEnd());
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, UsersNoticeTerminalTypeEndToEnd, ::testing::Values("vt100", "linux", "xterm"),
                         [](const auto& info) { return info.param; });

TEST_F(ReportViewEndToEnd, ConferencesShowOneConferenceAPage) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  ASSERT_NO_FATAL_FAILURE(OpenReport(kConferenceReport));
  session_.SendKeys({"s"});
  ASSERT_TRUE(WaitForPage(kConferencePage1));
  session_.SendKeys({"Enter"});
  // The blank at the end of the awaited text pins down where it stops: a total of 70 would not
  // match "of 7 ".
  ASSERT_TRUE(session_.WaitForText(4, kViewColumn, "Message Conference Record Number 2 of 7 "));
  EXPECT_TRUE(session_.WaitForText(6, kViewColumn, "Conference Description.. : Sysop Feedback & Questions "));
}

TEST_F(ReportViewEndToEnd, FileAreasShowTwoPagesAnArea) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  ASSERT_NO_FATAL_FAILURE(OpenReport(kFileAreaReport));
  session_.SendKeys({"s"});
  ASSERT_TRUE(WaitForPage(kFileAreaPage1));
  session_.SendKeys({"a"});
  // The sample's first area has no other paths, so all ten lines are bare labels. The second area,
  // further down, has one.
  ASSERT_TRUE(WaitForPage(OtherPathsPage("New Uploads (Awaiting Sysop Check)", {})));
  session_.SendKeys({"Down"});
  ASSERT_TRUE(session_.WaitForText(4, kViewColumn, "File Area Record Number 2 of 12 "));
  ASSERT_TRUE(session_.WaitForText(6, kViewColumn, "File Area Description.. : DOS Utilities "));
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForPage(OtherPathsPage("DOS Utilities", {"D:\\ARCHIVE\\UTILS"})));
}

TEST_F(ReportViewEndToEnd, EventsShowOneEventAPage) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  ASSERT_NO_FATAL_FAILURE(OpenReport(kEventsReport));
  session_.SendKeys({"s"});
  // The two sample events have opposite values for slide and executed, Yes and No here, No and Yes
  // on the next page, so a view that mixed up the two fields would fail.
  ASSERT_TRUE(WaitForPage(EventPage(1, "Sunday", "04:00", "PACKUSR", "Yes", "No")));
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForPage(EventPage(2, "Monday", "03:30", "PACKMSG", "No", "Yes")));
}

TEST_F(ReportViewEndToEnd, DailyLimitsShowTenRowsAPageUnderTheHeaders) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  ASSERT_NO_FATAL_FAILURE(OpenReport(kDailyLimitsReport));
  session_.SendKeys({"s"});
  // The sample table has 12 rows, and ten of them fill this first page.
  ASSERT_TRUE(WaitForPage(DailyLimitsPage({{"5", "15", "1", "15", "1", "102400"},
                                           {"10", "45", "2", "30", "5", "512000"},
                                           {"20", "60", "3", "45", "10", "1048576"},
                                           {"25", "75", "3", "60", "15", "1572864"},
                                           {"30", "90", "4", "60", "20", "2097152"},
                                           {"40", "120", "5", "90", "25", "3145728"},
                                           {"50", "150", "6", "90", "35", "4194304"},
                                           {"60", "180", "8", "120", "50", "6291456"},
                                           {"70", "240", "10", "180", "75", "8388608"},
                                           {"80", "300", "12", "240", "100", "10485760"}})));
  session_.SendKeys({"Enter"});
  // The headers stay; the second page holds the last two rows, the sysop's zeros as None.
  ASSERT_TRUE(WaitForPage(DailyLimitsPage({{"90", "360", "20", "300", "200", "20971520"},
                                           {"100", "None", "None", "None", "None", "None"}})));
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForBareDesktop());
}

// A data file of length 0: over the prompt, "Nothing to view in the ", the file name in red
// on grey and "file!"; any key, F10 too, goes back to the menu.
struct NothingToViewCase {
  const char* name;
  ReportEntry report;
  const char* data_file;  // below the home path
  // The trailing blank belongs to the text because it is painted red on grey along with the name,
  // and its length is counted when the column of "file!" is worked out.
  std::string red_name;
  int box_right;  // the frame's last column
};

void PrintTo(const NothingToViewCase& c, std::ostream* out) { *out << c.name; }

class NothingToViewEndToEnd : public ReportEndToEnd, public ::testing::WithParamInterface<NothingToViewCase> {};

TEST_P(NothingToViewEndToEnd, EmptyDataFileShowsTheNotice) {
  const NothingToViewCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  // The file is emptied rather than removed, and before the program starts, so the report finds a
  // file that is there but holds no records.
  WriteBytes(board_ / c.data_file, "");
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(OpenReport(c.report));
  session_.SendKeys({"s"});
  ASSERT_TRUE(session_.WaitForText(12, 21, "Nothing to view in the "));
  // The number of frame characters between the corners. For Events the box runs from column 18 to
  // 62, which leaves 62 - 18 - 1 = 43.
  const int inner = c.box_right - 18 - 1;
  // The name starts at column 44, right after the 23 characters that begin at column 21.
  // "EVENTS.DAT " has 11, so "file!" starts at column 55 and is padded by 7 columns to reach the
  // edge at 62.
  const int file_column = 44 + static_cast<int>(c.red_name.size());
  ASSERT_TRUE(session_.WaitForText(12, file_column, "file!"));
  const CapturedScreen screen = session_.Capture();
  EXPECT_TRUE(screen.HasRun(11, 18, "┌" + Repeat("─", inner) + "┐", 0, 7));
  EXPECT_TRUE(screen.HasRun(12, 18, "│  Nothing to view in the ", 0, 7));
  EXPECT_TRUE(screen.HasRun(12, 44, c.red_name, 4, 7));
  // 0x74 is red on grey without the blink bit, unlike the 0xF4 of the Users file notice. The loop
  // covers the trailing blank as well.
  for (int column = 44; column < file_column; ++column) EXPECT_EQ(screen.At(12, column).DosAttribute(), 0x74);
  EXPECT_TRUE(screen.HasRun(12, file_column, Padded("file!", static_cast<std::size_t>(c.box_right - file_column)) + "│",
                            0, 7));
  EXPECT_TRUE(screen.HasRun(13, 18, "└" + Repeat("─", inner) + "┘", 0, 7));
  // Drawn over the prompt without repainting the desktop: the title is still on the status line.
  EXPECT_TRUE(screen.HasRun(25, 1, StatusLine(c.report.title), 0, 7));
  // The exit hint belongs to the views, so its absence shows that no empty view was opened behind
  // the notice.
  EXPECT_FALSE(screen.Contains("<F10> - Exit"));
  session_.SendKeys({"F10"});
  ASSERT_TRUE(WaitForBareDesktop());
}

INSTANTIATE_TEST_SUITE_P(
    EmptyFiles, NothingToViewEndToEnd,
    ::testing::Values(NothingToViewCase{"Events", kEventsReport, "NWORK/EVENTS.DAT", "EVENTS.DAT ", 62},
                      NothingToViewCase{"DailyLimits", kDailyLimitsReport, "MWORK/DLIMITS.DAT", "DLIMITS.DAT ", 63}),
    [](const auto& info) { return std::string(info.param.name); });

// Terminal control bytes in a user's name and city reach the screen as code page 437
// glyphs: no clearing, no bell, no line break, no colour change, no window title.
TEST_F(ReportViewEndToEnd, ControlBytesInTheDataShowAsGlyphs) {
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  // ESC [ 2 J would clear a terminal, 0x07 would ring its bell, and 0x9B is the one-byte form of
  // ESC [. The ten bytes contain no NUL, so none of them is cut off.
  const std::string name = "A\x1b[2J\x07\x9b\r\nZ";
  // The sequences would set the window title to t, turn the text red and reset the terminal. The
  // literal is split before the c because a \x escape takes in all the hexadecimal digits that
  // follow it, and c is one.
  const std::string city = "\x1b]0;t\x07\x1b[31mRed\x1b" "c";
  // One record of 256 bytes is the whole file, hence "User 1 of 1". The name goes in at offset 0
  // and the city at offset 47; all else stays zero.
  std::string record(256, '\0');
  record.replace(0, name.size(), name);
  record.replace(47, city.size(), city);
  WriteBytes(board_ / "MWORK" / "USERS.DAT", record);
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(OpenReport(kUsersReport));
  session_.SendKeys({"s"});

  const std::string name_glyphs = GlyphsOf(name);
  // The helper's result is checked against glyphs written out by hand, so that the page below is
  // not compared with a wrong expectation.
  ASSERT_EQ(name_glyphs, "A←[2J•¢♪◙Z");
  // Fields left at zero show as 0, No or blanks, while the password line has its eight asterisks
  // even with nothing stored, so they do not show its length.
  const ExpectedPage page{"User 1 of 1: " + name_glyphs,
                          {"Name.................... : " + name_glyphs,
                           "Alias................... : ",
                           "Password................ : ********",
                           "City, State............. : " + GlyphsOf(city),
                           "Telephone Number........ : ",
                           "Birth Date.............. : ",
                           "Security Level.......... : 0",
                           "Locked Out.............. : No",
                           "Delete During Next Pack. : No",
                           "Date of First Call...... : ",  // nine NUL bytes, blanks
                           "Time of Last Call....... : ",
                           "Date of Last File Check. : ",
                           "Minutes Left Today...... : 0"}};
  ASSERT_TRUE(WaitForPage(page));
  const CapturedScreen screen = session_.Capture();
  // "User 1 of 1: " takes 13 columns from column 8, which puts the A at 21 and the glyph for ESC
  // at 22.
  EXPECT_EQ(screen.At(4, 22).glyph, "←");
  EXPECT_EQ(screen.At(4, 22).DosAttribute(), 0x1F);
  EXPECT_NE(session_.PaneFormat("#{pane_title}"), "t") << "the city's OSC sequence set the window title";
}

// Every byte but NUL, 40 to a file area's description, reaches the terminal as the glyph
// that the tests' own code page 437 table gives it.
TEST_F(ReportViewEndToEnd, EveryByteShowsAsItsCodePage437Glyph) {
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  constexpr std::size_t kRecordLength = 1280;
  constexpr std::size_t kDescriptionOffset = 6;
  constexpr int kPerArea = 40;  // the description holds 40 bytes and its NUL
  std::vector<std::string> descriptions;
  std::string file;
  // The steps start at 1, 41, 81, 121, 161, 201 and 241, so there are seven areas, the last with
  // the 15 bytes from 241 to 255. NUL is left out because it ends the description.
  for (int first = 1; first <= 255; first += kPerArea) {
    std::string description;
    // The counter is an int because a one-byte counter would wrap from 255 to 0 and the loop would
    // not end.
    for (int byte = first; byte < first + kPerArea && byte <= 255; ++byte) description += static_cast<char>(byte);
    std::string record(kRecordLength, '\0');
    record.replace(kDescriptionOffset, description.size(), description);
    file += record;
    descriptions.push_back(description);
  }
  WriteBytes(board_ / "MWORK" / "FAREA.DAT", file);
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(OpenReport(kFileAreaReport));
  session_.SendKeys({"s"});
  for (std::size_t n = 0; n < descriptions.size(); ++n) {
    SCOPED_TRACE("area " + std::to_string(n + 1));
    const std::string heading = "File Area Record Number " + std::to_string(n + 1) + " of " +
                                std::to_string(descriptions.size());
    ASSERT_TRUE(session_.WaitForText(4, kViewColumn, heading));
    const CapturedScreen screen = session_.Capture();
    const std::string& description = descriptions[n];
    for (std::size_t i = 0; i < description.size(); ++i) {
      // Where char is signed, bytes from 0x80 up are negative. The cast brings them back to 128 to
      // 255 before they are looked up in the table and printed.
      const auto byte = static_cast<std::uint8_t>(description[i]);
      // This label with its " : " is 26 characters long, one less than those of the System report,
      // so the first byte is in column 34 and a fortieth in column 73.
      EXPECT_EQ(screen.At(6, kViewColumn + 26 + static_cast<int>(i)).glyph, Cp437Glyph(byte)) << "byte " << int{byte};
    }
    // An area has two pages, so two keys are needed to get to the next one. After the seventh area
    // the second key ends the view, which the wait for the bare desktop relies on.
    session_.SendKeys({"x"});  // the other paths
    ASSERT_TRUE(session_.WaitForText(4, kViewColumn, "Other Paths - "));
    session_.SendKeys({"x"});
  }
  ASSERT_TRUE(WaitForBareDesktop());
}

// As scripts/demo does it: the generator given a relative directory, the program started
// inside that directory; the System report shows the sample board's name.
TEST_F(ReportViewEndToEnd, DemoBoardShowsItsNameOnTheSystemReport) {
  ASSERT_TRUE(RunGenerator(work_.Path(), "sample-bbs"));
  // The fixture's board is pointed at the generated directory before the start, so that the
  // program runs inside it.
  board_ = work_ / "sample-bbs";
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(OpenReport(kSystemReport));
  session_.SendKeys({"s"});
  ASSERT_TRUE(session_.WaitForText(6, kViewColumn, "Board Name.............. : Harbor Lights BBS"));
  // The line is checked over 67 columns, from 8 to 74. The text has 44 characters, so the 23
  // blanks after it must carry the view's colours too.
  EXPECT_TRUE(session_.Capture().HasRun(6, kViewColumn, Padded("Board Name.............. : Harbor Lights BBS", 67),
                                        kViewForeground, kViewBackground));
}

}  // namespace
}  // namespace quillmark::e2e::reports
