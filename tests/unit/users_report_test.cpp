// The Users report through the whole program: USERS.TXT, the printer, the file notice and
// the three-page screen view.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include "app/main_loop.h"
#include "user_file_fixture.h"

namespace quillmark {
namespace {

using namespace std::string_literals;
using testing::AttributeAt;
using testing::BlankUserRecord;
using testing::ExpectViewRows;
using testing::JoinRecords;
using testing::PageRows;
using testing::ProgramUnderTest;
using testing::ReadFile;
using testing::RowText;
using testing::SetField;
using testing::ShowsSavedDesktop;
using testing::TestBbs;
using testing::ExpectViewRow;
using testing::WriteFile;
namespace uf = user_field;

// Builds user records field by field, runs the whole program over them with a prepared list of
// keys, and compares the output with pages put together from expected strings. Each builder has a
// Values array beside it, so a change to a user's fields must be matched in that array, whose
// entries follow the order of kLabels. ExpectedPage turns an array into printed text and UserLines
// turns it into screen lines, so file, printer and view are held to the same values. The screen
// tests index the recorded waits, one for each key, which makes the length of the key list part of
// the test.
const DosKey kUsers = OrdinaryKey('U');
// An ordinary letter turns the view to its next page, or to the next user after page 3; F10 leaves
// it.
const DosKey kNext = OrdinaryKey('x');

// ---- The sample users and what their pages must say --------------------------------------

std::string AnnArcher() {
  // Fields not set below stay zero and must show as their defaults: LockedOut and DeleteOnPack as
  // No, archive code 0 as ZIP.
  std::string r = BlankUserRecord();
  SetField(r, uf::UserName, "Ann Archer"s);
  SetField(r, uf::Alias, "Quill"s);
  SetField(r, uf::Password, "secret"s);
  SetField(r, uf::CityState, "Kent, OH"s);
  SetField(r, uf::PhoneNumber, "330-555-0101"s);
  SetField(r, uf::BirthDate, "04-01-60"s);
  SetField(r, uf::SecurityLevel, 110LL);
  SetField(r, uf::FirstCallDate, "01-15-93"s);
  // The date part is the report's own day, 12-05-1994, so the day's two download counters at the
  // end of the record show as stored, 3 and 40960.
  SetField(r, uf::LastCallTime, "12-05-94 10:30"s);
  SetField(r, uf::LastFileCheckDate, "12-01-94"s);
  SetField(r, uf::MinutesLeftToday, 45LL);
  SetField(r, uf::TotalCalls, 321LL);
  SetField(r, uf::CallsToday, 2LL);
  SetField(r, uf::ExpertModeCode, 1LL);
  SetField(r, uf::ProtocolLetter, 'Z');
  SetField(r, uf::EditorCode, 2LL);
  SetField(r, uf::SubscriptionExpires, "12-31-95"s);
  SetField(r, uf::FilesUploaded, 12LL);
  SetField(r, uf::FilesDownloaded, 34LL);
  SetField(r, uf::KBytesUploaded, 560LL);
  SetField(r, uf::KBytesDownloaded, 7890LL);
  SetField(r, uf::MessagesPosted, 99LL);
  // With these three on and Goodbye, New Files and Network Node left at zero, the page alternates
  // Yes and No, so two neighbouring lines that were swapped would be noticed.
  SetField(r, uf::QwkWelcome, 1LL);
  SetField(r, uf::QwkBulletins, 1LL);
  SetField(r, uf::QwkNewsletter, 1LL);
  SetField(r, uf::FilesDownloadedToday, 3LL);
  SetField(r, uf::BytesDownloadedToday, 40960LL);
  return r;
}

// Every value at an edge: unlisted codes, extreme numbers, raw dates of odd bytes.
std::string Bartholomew() {
  std::string r = BlankUserRecord();
  SetField(r, uf::UserName, "Bartholomew Q. Longname-Smythe"s);
  // Sixteen characters, yet the page must show eight asterisks, as it does for a blank password:
  // the length of the password is not given away.
  SetField(r, uf::Password, std::string(16, 'P'));
  // The escape sequence must come out in the printed text byte for byte; the expected value holds
  // the same bytes.
  SetField(r, uf::CityState, "Dover\x1b[31m"s);
  // Given as raw bytes: FF FF is -1 in a signed 16-bit field, so the page shows -1 and not 65535.
  SetField(r, uf::SecurityLevel, "\xFF\xFF"s);
  // Only 1 means Yes in these flags. The 2 here, and the 2 and -1 in QwkWelcome and QwkGoodbye
  // below, must show as No although they are not zero.
  SetField(r, uf::LockedOut, 2LL);
  SetField(r, uf::DeleteOnPack, 1LL);
  // A month before the report date but on the same day of the month. The expected page still shows
  // this user's download counters, -1 and 65536, so changing this date can change those two lines.
  SetField(r, uf::LastCallTime, "11-05-94 23:59"s);
  // The s suffix keeps the text after the embedded NUL; a plain literal would end at XX. All nine
  // bytes are expected on the page.
  SetField(r, uf::LastFileCheckDate, "XX\0YYYYYY"s);
  SetField(r, uf::MinutesLeftToday, -5LL);
  SetField(r, uf::TotalCalls, 32767LL);
  // A code without a name shows as its number: 3 here, -1 for the editor and 7 for the archive
  // below.
  SetField(r, uf::ExpertModeCode, 3LL);
  // Letter case counts: Z shows as Zmodem, but z is not recognised and shows as None.
  SetField(r, uf::ProtocolLetter, 'z');
  SetField(r, uf::ChatUnavailable, 1LL);
  SetField(r, uf::EditorCode, -1LL);
  SetField(r, uf::SkipWaitingMsgCheck, 1LL);
  // Low byte first, 40 42 0F 00 is 0x000F4240, which the page shows as 1000000.
  SetField(r, uf::FilesUploaded, "\x40\x42\x0F\x00"s);
  SetField(r, uf::FilesDownloaded, -1LL);
  SetField(r, uf::KBytesUploaded, 2147483647LL);
  SetField(r, uf::KBytesDownloaded, -2147483648LL);
  SetField(r, uf::QwkWelcome, 2LL);
  SetField(r, uf::QwkGoodbye, -1LL);
  SetField(r, uf::QwkBulletins, 1LL);
  SetField(r, uf::QwkNewFiles, 1LL);
  SetField(r, uf::QwkNetworkNode, 1LL);
  SetField(r, uf::QwkArchiveCode, 7LL);
  SetField(r, uf::FilesDownloadedToday, -1LL);
  SetField(r, uf::BytesDownloadedToday, 65536LL);
  return r;
}

// Last called on another day: the day's counters show 0.
std::string CyZero() {
  std::string r = BlankUserRecord();
  SetField(r, uf::UserName, "Cy Zero"s);
  SetField(r, uf::LastCallTime, "12-04-94 08:00"s);
  SetField(r, uf::ProtocolLetter, 'A');
  SetField(r, uf::QwkArchiveCode, 4LL);
  // Both stored counts must differ from zero, or the zeros expected on the page would not prove
  // that the date of the last call suppressed them.
  SetField(r, uf::FilesDownloadedToday, 9LL);
  SetField(r, uf::BytesDownloadedToday, 9999LL);
  return r;
}

using Values = std::array<std::string, 35>;

// The s suffix on the date entries keeps their closing NUL, which the page prints as part of the
// field: 01-15-93 is eight characters in a field of nine bytes.
const Values kAnnValues = {
    "Ann Archer", "Quill", "********", "Kent, OH", "330-555-0101", "04-01-60", " 110 ", "No", "No",
    "01-15-93\0"s, "12-05-94 10:30\0"s, "12-01-94\0"s, " 45 ", " 321 ", " 2 ", "Expert", "Zmodem", "Available",
    "Full Screen Editor", "Yes", "12-31-95", " 12 ", " 34 ", " 560 ", " 7890 ", " 99 ", "Yes", "No", "Yes", "No",
    "Yes", "No", "ZIP", " 3", " 40960"};
// Numbers carry a blank in place of a plus sign, so 32767 is expected with a leading blank and -5
// without one. Most counters also have a trailing blank, but unlisted codes and the two download
// counters of the day do not.
const Values kBartholomewValues = {
    "Bartholomew Q. Longname-Smythe", "", "********", "Dover\x1b[31m", "", "", "-1 ", "No", "Yes",
    std::string(9, '\0'), "11-05-94 23:59\0"s, "XX\0YYYYYY"s, "-5 ", " 32767 ", " 0 ", " 3", "None", "Unavailable",
    "-1", "No", "None", " 1000000 ", "-1 ", " 2147483647 ", "-2147483648 ", " 0 ", "No", "No", "Yes", "Yes", "No",
    "Yes", " 7", "-1", " 65536"};
// Dates never set are expected as nine NUL bytes, not as blanks or an empty string, while the
// empty subscription date shows as None.
const Values kCyValues = {
    "Cy Zero", "", "********", "", "", "", " 0 ", "No", "No", std::string(9, '\0'), "12-04-94 08:00\0"s,
    std::string(9, '\0'), " 0 ", " 0 ", " 0 ", "Novice", "ASCII", "Available", "None", "Yes", "None", " 0 ", " 0 ",
    " 0 ", " 0 ", " 0 ", "No", "No", "No", "No", "No", "No", "PAK", " 0", " 0"};
// An all-zero record.
const Values kBlankValues = {
    "", "", "********", "", "", "", " 0 ", "No", "No", std::string(9, '\0'), std::string(15, '\0'),
    std::string(9, '\0'), " 0 ", " 0 ", " 0 ", "Novice", "None", "Available", "None", "Yes", "None", " 0 ", " 0 ",
    " 0 ", " 0 ", " 0 ", "No", "No", "No", "No", "No", "No", "ZIP", " 0", " 0"};

// Labels ending in a bare colon belong to numbers that bring their own sign position: security
// level 110 gives ": 110 " and -1 gives ":-1 ". Adding the missing blank here would shift those
// lines by a column.
const std::array<std::string, 35> kLabels = {
    "Name.................... : ", "Alias................... : ", "Password................ : ",
    "City, State............. : ", "Telephone Number........ : ", "Birth Date.............. : ",
    "Security Level.......... :",  "Locked Out.............. : ", "Delete During Next Pack. : ",
    "Date of First Call...... : ", "Time of Last Call....... : ", "Date of Last File Check. : ",
    "Minutes Left Today...... :",  "Total Calls............. :",  "Calls Today............. :",
    "Expert Mode............. : ", "Default Protocol........ : ", "MultiNode Chat Status... : ",
    "Default Editor.......... : ", "Check for Waiting Msgs.. : ", "Subscription Expires.... : ",
    "Files Uploaded.......... :",  "Files Downloaded........ :",  "K Bytes Uploaded........ :",
    "K Bytes Downloaded...... :",  "Messages Posted......... :",  "Welcome Display in QWK.. : ",
    "Goodbye Display in QWK.. : ", "Bulletins in QWK........ : ", "New Files in QWK........ : ",
    "Newsletter in QWK....... : ", "QWK Mail Network Node... : ", "Archive Used For QWK.... : ",
    "Number of Files DL Today :",  "Number of Bytes DL Today :"};

// The 43 lines of one printed page.
std::string ExpectedPage(const std::string& heading, const Values& values, const std::string& date = "12-05-1994") {
  // Seven heading lines, 35 values and the form feed make 43. The tests with twelve users index
  // into this layout, with the date at 1, the user heading at 5 and the form feed at 42.
  std::vector<std::string> lines = {
      std::string(17, ' ') + "Quillmark Version 1.0 by Moorcall's Software",
      std::string(27, ' ') + "Report Date : " + date,
      std::string(28, ' ') + "Velbox User Information",
      "",
      "",
      std::string(9, ' ') + heading,
      ""};
  for (std::size_t i = 0; i < values.size(); ++i) lines.push_back(std::string(9, ' ') + kLabels[i] + values[i]);
  // The form feed is a line of its own and gets a CR LF like the others, so the next page starts
  // after that line end.
  lines.push_back("\f");
  std::string page;
  for (const std::string& line : lines) page += line + "\r\n";
  return page;
}

std::string ExpectedThreeUsers() {
  return ExpectedPage("User 1 of 3: Ann Archer", kAnnValues) +
         ExpectedPage("User 2 of 3: Bartholomew Q. Longname-Smythe", kBartholomewValues) +
         ExpectedPage("User 3 of 3: Cy Zero", kCyValues);
}

// A home directory with QUILMARK.CFG naming it, and the user file holding `records`.
const std::string kUserFile = "MWORK/USERS.DAT";

// The board's user file, or when there is none only its directory.
void WriteUserFile(const TestBbs& board, const std::optional<std::string>& user_file) {
  // No value means that the file is missing, whereas an empty string means a file of length zero.
  // The fallback text is needed because the argument is evaluated in both cases.
  board.WriteDataUnlessMissing(kUserFile, !user_file, user_file.value_or(""));
}

// Alt+P, U, F and the key that closes the file notice, then Alt+X at the menu.
std::vector<DosKey> ToFile() { return {keys::kAltP, kUsers, OrdinaryKey('F'), OrdinaryKey('k'), keys::kAltX}; }
std::vector<DosKey> ToScreen(std::vector<DosKey> view_keys) {
  // These three keys give the first three waits, so the first page of the view is always waits[3].
  // The Alt+X added at the end is read at the menu, after the view has closed.
  std::vector<DosKey> keys = {keys::kAltP, kUsers, OrdinaryKey('S')};
  keys.insert(keys.end(), view_keys.begin(), view_keys.end());
  keys.push_back(keys::kAltX);
  return keys;
}

// ---- Printed output ------------------------------------------------------------------------

TEST(UsersReportFile, ThreeUsersByteForByte) {
  TestBbs home;
  WriteUserFile(home, JoinRecords({AnnArcher(), Bartholomew(), CyZero()}));
  ProgramUnderTest program(home.Path(), ToFile());
  EXPECT_EQ(RunQuillmark(program.state), 0);
  EXPECT_EQ(home.Report("USERS.TXT"), ExpectedThreeUsers());
  EXPECT_TRUE(ShowsSavedDesktop(program.console.waits.back()));
}

TEST(UsersReportFile, NoticeReachesTheTerminalWithTheTitle) {
  TestBbs home;
  WriteUserFile(home, JoinRecords({AnnArcher()}));
  ProgramUnderTest program(home.Path(), ToFile());
  EXPECT_EQ(RunQuillmark(program.state), 0);
  const auto& shows = program.console.shows;
  // Looks through everything shown, not just the screens that waited for a key. Columns 20 to 61
  // are exactly the 42 characters of the notice.
  const auto notice = std::find_if(shows.begin(), shows.end(), [](const TextScreen& screen) {
    return RowText(screen, 12, 20, 61) == "Now Printing Records to File, Please Wait!";
  });
  // Stops the test here if the notice never appeared, because the end iterator must not be
  // dereferenced below.
  ASSERT_NE(notice, shows.end());
  const TextScreen& screen = *notice;
  EXPECT_EQ(AttributeAt(screen, 12, 20), 0x70);
  // Column 50 is the P of Please: the 30 characters before it start at column 20. Only "Please
  // Wait!" blinks.
  EXPECT_EQ(AttributeAt(screen, 12, 50), 0xF4);  // red on grey, blinking
  EXPECT_EQ(AttributeAt(screen, 12, 61), 0xF4);
  // Code page 437 box corners, upper left here and lower right below, so the frame spans rows 11
  // to 13 and columns 18 to 63. The cast is needed because a signed char would hold 218 as -38.
  EXPECT_EQ(static_cast<unsigned char>(screen.At(11, 18).character), 218);
  EXPECT_EQ(static_cast<unsigned char>(screen.At(13, 63).character), 217);
  // The title on the bottom row says Users where the printed page heading says User. It is 24
  // characters long and centred in 80 columns.
  EXPECT_EQ(RowText(screen, 25), std::string(28, ' ') + "Velbox Users Information" + std::string(28, ' '));
  // The file prompt's box is gone: the notice sits on the desktop AskDestination repainted.
  EXPECT_EQ(RowText(screen, 9, 17, 64).find("File will be saved"), std::string::npos);
}

// No records at all: every_report_test.cpp.
TEST(UsersReportFile, RecordCountFromTheLength) {
  TestBbs home;
  // Each record is 256 bytes, so 512 bytes are users and the 88 left over must be ignored, neither
  // counted in the heading nor printed as a third page.
  WriteUserFile(home, AnnArcher() + BlankUserRecord() + std::string(88, 'x'));  // 600 bytes hold two users
  ProgramUnderTest program(home.Path(), ToFile());
  EXPECT_EQ(RunQuillmark(program.state), 0);
  EXPECT_EQ(home.Report("USERS.TXT"),
            ExpectedPage("User 1 of 2: Ann Archer", kAnnValues) + ExpectedPage("User 2 of 2: ", kBlankValues));
}

TEST(UsersReportPrinter, SameTextAsTheFileAndNoNotice) {
  TestBbs home;
  WriteUserFile(home, JoinRecords({AnnArcher(), Bartholomew(), CyZero()}));
  // The printer's output is read back from this file in the home directory, which has to exist
  // before the program runs.
  WriteFile(home.Path() / "dev-lp0", "");
  ProgramUnderTest program(home.Path(), {keys::kAltP, kUsers, OrdinaryKey('p'), keys::kEnter, keys::kAltX});
  EXPECT_EQ(RunQuillmark(program.state), 0);
  EXPECT_EQ(ReadFile(home.Path() / "dev-lp0"), ExpectedThreeUsers());
  EXPECT_FALSE(std::filesystem::exists(home.Path() / "USERS.TXT"));
  // Every screen shown is searched, since a notice that came and went between two keys would not
  // be among the waits.
  for (const TextScreen& screen : program.console.shows) {
    EXPECT_EQ(RowText(screen, 12, 20, 49).find("Now Printing"), std::string::npos);
  }
}

// A clock whose day moves on every time it is read, and a second on every time it is
// asked, like a report that runs past midnight at every page.
class SteppingClock : public Clock {
 public:
  // The count goes up before it is used, so the first read gives 01-01-1995 and the tenth
  // 01-10-1995. Padding to two digits keeps text order equal to date order, which the test's
  // comparison relies on.
  std::string CurrentDateText() override {
    ++reads_;
    return "01-" + std::string(reads_ < 10 ? "0" : "") + std::to_string(reads_) + "-1995";
  }
  // A new second at every call means that a date kept for the length of a second is never still
  // valid on the next page.
  std::int64_t CurrentSecond() override { return ++seconds_; }

 private:
  int reads_ = 0;
  std::int64_t seconds_ = 0;
};

TEST(UsersReportFile, TwelveUsersHeadingsAndAFreshReportDateOnEveryPage) {
  std::vector<std::string> records(12, BlankUserRecord());
  SetField(records[9], uf::UserName, "Tenth User"s);
  TestBbs home;
  WriteUserFile(home, JoinRecords(records));
  ProgramUnderTest program(home.Path(), ToFile());
  SteppingClock clock;
  // A second state over the same console, printer and home directory, but with the stepping clock.
  // This is the one that runs; program.state is not used here.
  ProgramState state(Platform{program.console, clock, program.program.printer, home.Path()});
  EXPECT_EQ(RunQuillmark(state), 0);

  const std::string text = home.Report("USERS.TXT");
  std::vector<std::string> lines;
  // Cuts at each CR LF and drops the separator. Anything after the last one would be left out, so
  // the line count below cannot reveal it.
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(text.substr(at, end - at));
  }
  // Must hold before the lines are indexed, or the checks below would read past the end of the
  // vector.
  ASSERT_EQ(lines.size(), 12u * 43u);
  EXPECT_EQ(lines[5], std::string(9, ' ') + "User 1 of 12: ");
  EXPECT_EQ(lines[9 * 43 + 5], std::string(9, ' ') + "User 10 of 12: Tenth User");
  // An empty string sorts before any date, so page 1 passes the comparison without a special case.
  std::string previous_date;
  for (std::size_t page = 0; page < 12; ++page) {
    const std::string& date_line = lines[page * 43 + 1];
    // The 41 characters are 27 blanks and the 14 of the label. Stopping on a mismatch also keeps
    // substr(41) from throwing on a shorter line.
    ASSERT_EQ(date_line.substr(0, 41), std::string(27, ' ') + "Report Date : ") << page;
    const std::string date = date_line.substr(41);
    EXPECT_EQ(date.size(), 10u) << page;
    EXPECT_GT(date, previous_date) << "page " << page + 1 << " reused an earlier date";
    previous_date = date;
    EXPECT_EQ(lines[page * 43 + 42], "\f") << page;
  }
}

// Time passes as pages are written: a second for every five pages asked, and midnight at
// the start of the second second.
class MidnightClock : public Clock {
 public:
  std::string CurrentDateText() override {
    ++date_reads;
    // Uses the second last handed out, so the date changes only once the program has asked for the
    // second, never between two asks.
    return second_ >= 1 ? "01-01-1995" : "12-31-1994";
  }
  std::int64_t CurrentSecond() override {
    // Asks 0 to 4 give second 0, asks 5 to 9 give 1, and asks 10 and 11 give 2. This assumes one
    // ask for each page; a further call anywhere in the report would move midnight to another
    // page.
    second_ = asks_++ / 5;
    return second_;
  }
  int date_reads = 0;

 private:
  int asks_ = 0;
  std::int64_t second_ = 0;
};

TEST(UsersReportFile, TheDateIsReadOnceASecondAndTurnsOnThePageAfterMidnight) {
  TestBbs home;
  WriteUserFile(home, JoinRecords(std::vector<std::string>(12, BlankUserRecord())));
  ProgramUnderTest program(home.Path(), ToFile());
  MidnightClock clock;
  ProgramState state(Platform{program.console, clock, program.program.printer, home.Path()});
  EXPECT_EQ(RunQuillmark(state), 0);

  const std::string text = home.Report("USERS.TXT");
  std::vector<std::string> dates;
  // Steps over the 14 characters of the label just found, so the search does not find it again.
  for (std::size_t at = 0; (at = text.find("Report Date : ", at)) != std::string::npos; at += 14) {
    dates.push_back(text.substr(at + 14, 10));
  }
  ASSERT_EQ(dates.size(), 12u);
  for (std::size_t page = 0; page < dates.size(); ++page) {
    // Page index 5, the sixth page, is the first one written in second 1.
    EXPECT_EQ(dates[page], page < 5 ? "12-31-1994" : "01-01-1995") << "page " << page + 1;
  }
  // The third read, in second 2, returns the same date as the second one, so only this counter can
  // tell that it took place.
  EXPECT_EQ(clock.date_reads, 3) << "one read for each of the three seconds";
}

// ---- The screen view -----------------------------------------------------------------------

// The labelled lines first..last (from 1) of a user.
std::vector<std::string> UserLines(const Values& values, std::size_t first, std::size_t last) {
  // Both ends are included and counted from 1, as on the page: 1 to 13, 14 to 26 and 27 to 35
  // cover the 35 lines in the view's three pages.
  std::vector<std::string> lines;
  for (std::size_t line = first; line <= last; ++line) lines.push_back(kLabels[line - 1] + values[line - 1]);
  return lines;
}

TEST(UsersReportScreen, ThreePagesPerUserThenTheNextUser) {
  TestBbs home;
  WriteUserFile(home, JoinRecords({AnnArcher(), Bartholomew()}));
  ProgramUnderTest program(home.Path(), ToScreen({kNext, kNext, kNext, keys::kF10}));
  EXPECT_EQ(RunQuillmark(program.state), 0);
  const auto& waits = program.console.waits;
  // Eight keys give eight waits: three to reach the view, three pages of user 1, page 1 of user 2,
  // and the menu.
  ASSERT_EQ(waits.size(), 8u);
  const TextScreen& page1 = waits[3];
  const TextScreen& page2 = waits[4];
  const TextScreen& page3 = waits[5];
  const std::string heading = "User 1 of 2: Ann Archer";
  ExpectViewRows(page1, PageRows(heading, UserLines(kAnnValues, 1, 13)));
  ExpectViewRows(page2, PageRows(heading, UserLines(kAnnValues, 14, 26)));
  ExpectViewRows(page3, PageRows(heading, UserLines(kAnnValues, 27, 35)));  // rows 15 to 18 blank
  for (const TextScreen* page : {&page1, &page2, &page3}) {
    // 0x1F is bright white on blue.
    EXPECT_EQ(AttributeAt(*page, 3, 6), 0x1F);
    EXPECT_FALSE(page->CursorVisible());
  }
  ExpectViewRow(waits[6], 4, "User 2 of 2: Bartholomew Q. Longname-Smythe");
  ExpectViewRow(waits[6], 6, kLabels[0] + kBartholomewValues[0]);
  EXPECT_TRUE(ShowsSavedDesktop(waits[7]));
}

TEST(UsersReportScreen, F10OnPage2OfUser5EndsBeforeUser6IsRead) {
  std::vector<std::string> records;
  for (int n = 1; n <= 5; ++n) records.push_back(AnnArcher());
  std::string unreadable = AnnArcher();
  SetField(unreadable, uf::UserName, std::string(uf::UserName.width, 'N'));
  records.push_back(unreadable);
  TestBbs home;
  WriteUserFile(home, JoinRecords(records));
  std::vector<DosKey> keys(13, kNext);  // users 1 to 4, and page 1 of user 5
  keys.push_back(keys::kF10);
  ProgramUnderTest program(home.Path(), ToScreen(keys));
  EXPECT_EQ(RunQuillmark(program.state), 0);
  const auto& waits = program.console.waits;
  ASSERT_EQ(waits.size(), 3u + 14u + 1u);
  ExpectViewRow(waits[16], 4, "User 5 of 6: Ann Archer");
  ExpectViewRow(waits[16], 6, kLabels[13] + kAnnValues[13]);
  EXPECT_TRUE(ShowsSavedDesktop(waits[17]));
}

// No users: every_report_test.cpp.
TEST(UsersReportScreen, LastPageOfTheLastUserGoesBackToTheMenu) {
  TestBbs home;
  WriteUserFile(home, AnnArcher());
  ProgramUnderTest program(home.Path(), ToScreen({kNext, kNext, kNext}));
  EXPECT_EQ(RunQuillmark(program.state), 0);
  const auto& waits = program.console.waits;
  ASSERT_EQ(waits.size(), 3u + 3u + 1u);
  EXPECT_TRUE(ShowsSavedDesktop(waits.back()));
}

}  // namespace
}  // namespace quillmark
