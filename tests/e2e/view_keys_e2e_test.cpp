// The keys that move about a screen view, seen through a real terminal on the sample
// board: back, Home, End, Esc, the Go to and Find boxes, F3, and the key lists of F1 in a
// view, at the menu bar and in the pull-down menu, each box leaving the screen cell for cell
// as it found it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace quillmark::e2e::view_keys {
namespace {

// Where End goes in each view of the sample board: a text on its screen (the System and
// Node views are one record, so End stays on their first page); and a text that only a
// later page or record shows, with where Find shows it.
struct ViewKeysCase {
  SampleReportView view;
  const char* find_text;
  int found_row;
  const char* found_text;
  int end_row = 0;
  const char* end_text = nullptr;
};

void PrintTo(const ViewKeysCase& c, std::ostream* out) { *out << c.view.name; }

const ViewKeysCase kViewKeysCases[] = {
    {kSampleReportViews[0], "auto ansi", 6, "Auto ANSI Detection"},
    {kSampleReportViews[1], "DIRECT screen", 6, "Direct Screen Writes"},
    {kSampleReportViews[2], "user 2 of", 4, "User 2 of 25: ", 4, "User 25 of 25: "},
    {kSampleReportViews[3], "number 3 of", 4, "Message Conference Record Number 3 of 7", 4,
     "Message Conference Record Number 7 of 7"},
    {kSampleReportViews[4], "number 5 of", 4, "File Area Record Number 5 of 12", 4, "File Area Record Number 12 of 12"},
    {kSampleReportViews[5], "number 6 of", 4, "Event Record Number 6 of 8", 4, "Event Record Number 8 of 8"},
    {kSampleReportViews[6], "90        360", 9, "90        360", 9, "90        360"},
};

class ViewKeysEndToEnd : public ReportEndToEnd {
 protected:
  // Opens the view of `view` and returns its first page as the program shows it.
  CapturedScreen OpenView(const SampleReportView& view) {
    OpenReport(view.report);
    session_.SendKeys({"s"});
    EXPECT_TRUE(session_.WaitForText(4, kViewColumn, view.first_heading));
    EXPECT_TRUE(session_.WaitForText(21, 34, "<F10> - Exit"));
    return ProgramScreenOf(session_.Capture());
  }
  ::testing::AssertionResult WaitForSameScreen(const CapturedScreen& before, std::string_view what) {
    return session_.WaitFor(
        [&before](const CapturedScreen& s) { return ProgramScreenOf(s).ShowsTheSameDosScreenAs(before); }, what);
  }
  ::testing::AssertionResult WaitForOtherScreen(const CapturedScreen& before, std::string_view what) {
    return session_.WaitFor(
        [&before](const CapturedScreen& s) { return !ProgramScreenOf(s).ShowsTheSameDosScreenAs(before); }, what);
  }
  ::testing::AssertionResult WaitForContents(std::string_view text) {
    return session_.WaitFor([text](const CapturedScreen& s) { return s.Contains(text); }, text);
  }
  // F1's box over the screen as it stands (its title on show), closed by `closing_key`:
  // the screen is back as it was.
  void ExpectKeyListComesAndGoes(std::string_view title, const char* closing_key) {
    const CapturedScreen before = ProgramScreenOf(session_.Capture());
    session_.SendKeys({"F1"});
    ASSERT_TRUE(WaitForContents(title));
    EXPECT_TRUE(session_.Capture().Contains("Press any key to continue"));
    session_.SendKeys({closing_key});
    ASSERT_TRUE(WaitForSameScreen(before, "the screen from before the key list"));
  }
  // The Find box holds the text of the last find: Backspace takes it back.
  void ClearTheBox() { session_.SendKeys(std::vector<std::string>(30, "BSpace")); }
  // The heading of the user the view shows, once it shows user `number`.
  ::testing::AssertionResult WaitForUser(int number) {
    return session_.WaitForText(4, kViewColumn, "User " + std::to_string(number) + " of 25: ");
  }
};

class EveryViewKeysEndToEnd : public ViewKeysEndToEnd, public ::testing::WithParamInterface<ViewKeysCase> {};

// Every view has a second page: the keys back go to the first, cell for cell; the keys
// with nowhere to go and the boxes closed with Esc or any key leave the page as it was.
TEST_P(EveryViewKeysEndToEnd, BackHomeEndTheBoxesAndEsc) {
  const ViewKeysCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  const CapturedScreen first = OpenView(c.view);
  ASSERT_NO_FATAL_FAILURE(ExpectKeyListComesAndGoes("Keys in a report view", "q"));
  session_.SendKeys({"PPage", "Home", "Up"});
  ASSERT_NO_FATAL_FAILURE(ExpectKeyListComesAndGoes("Keys in a report view", "Enter"));
  EXPECT_TRUE(ProgramScreenOf(session_.Capture()).ShowsTheSameDosScreenAs(first));

  for (const char* back : {"Up", "PPage", "Left", "BSpace", "Home"}) {
    SCOPED_TRACE(back);
    session_.SendKeys({"Down"});
    ASSERT_TRUE(WaitForOtherScreen(first, "the second page"));
    session_.SendKeys({back});
    ASSERT_TRUE(WaitForSameScreen(first, "the first page again"));
  }
  // The application cursor forms of Up and Left, as a terminal in keypad mode sends them.
  for (const char* back : {"\x1bOA", "\x1bOD"}) {
    session_.SendKeys({"Tab"});
    ASSERT_TRUE(WaitForOtherScreen(first, "the second page"));
    session_.SendBytes(back);
    ASSERT_TRUE(WaitForSameScreen(first, "the first page again"));
  }

  session_.SendKeys({"End"});
  if (c.end_text) {
    ASSERT_TRUE(session_.WaitForText(c.end_row, kViewColumn, c.end_text));
    session_.SendKeys({"Home"});
  }
  // Find, from the first page, and F3 with no other place showing the text: it stays.
  session_.SendText("/");
  ASSERT_TRUE(session_.WaitForText(11, 16, "Find: "));
  session_.SendText(c.find_text);
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(session_.WaitForText(c.found_row, kViewColumn, c.found_text));
  const CapturedScreen found = ProgramScreenOf(session_.Capture());
  session_.SendKeys({"F3"});
  ASSERT_NO_FATAL_FAILURE(ExpectKeyListComesAndGoes("Keys in a report view", "q"));
  EXPECT_TRUE(ProgramScreenOf(session_.Capture()).ShowsTheSameDosScreenAs(found));
  session_.SendKeys({"Home"});
  ASSERT_TRUE(WaitForSameScreen(first, "the first page after Home"));
  // Esc in the Go to box: the page as it was.
  session_.SendKeys({"C-g"});
  ASSERT_TRUE(WaitForContents("Go to "));
  session_.SendEscapeAlone();
  ASSERT_TRUE(WaitForSameScreen(first, "the first page after Esc in the Go to box"));
  session_.SendEscapeAlone();
  ASSERT_TRUE(WaitForBareDesktop());
  session_.SendKeys({"M-p"});
  EXPECT_TRUE(session_.WaitForText(kAboutRow, 3, "About Quillmark"));
}

INSTANTIATE_TEST_SUITE_P(Reports, EveryViewKeysEndToEnd, ::testing::ValuesIn(kViewKeysCases),
                         [](const auto& info) { return std::string(info.param.view.name); });

TEST_F(ViewKeysEndToEnd, UsersBackAcrossARecordAndGoTo) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  const CapturedScreen first = OpenView(kSampleReportViews[2]);
  session_.SendKeys({"Down", "Down", "Down"});
  ASSERT_TRUE(WaitForUser(2));
  session_.SendKeys({"Up"});
  ASSERT_TRUE(WaitForUser(1));
  ASSERT_TRUE(session_.WaitForText(6, kViewColumn, "Welcome Display in QWK.. : "));

  // Out of range, then nothing, then a user that is there.
  session_.SendKeys({"C-g"});
  ASSERT_TRUE(session_.WaitForText(11, 16, "Go to record: "));
  ASSERT_TRUE(WaitForContents("1 to 25, then Enter; Esc goes back"));
  session_.SendText("99");
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForContents("There is no record 99: 1 to 25"));
  session_.SendKeys({"BSpace", "BSpace", "Enter"});
  ASSERT_TRUE(WaitForContents("Type a record number, 1 to 25"));
  session_.SendText("17");
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForUser(17));
  ASSERT_TRUE(session_.WaitForText(6, kViewColumn, "Name...................."));
  session_.SendKeys({"F10"});
  ASSERT_TRUE(WaitForBareDesktop());
}

// The name of a user near the end, found from the first; a text that only a user before
// the one shown holds, found by wrapping round; F3; and a text that no page shows.
TEST_F(ViewKeysEndToEnd, UsersFindAndFindAgain) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  OpenView(kSampleReportViews[2]);
  session_.SendKeys({"C-g"});
  ASSERT_TRUE(WaitForContents("Go to record: "));
  session_.SendText("23");
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForUser(23));
  const std::string name = session_.Capture().Text(4, kViewColumn + 15, 30);
  const std::string wanted = name.substr(0, name.find_last_not_of(' ') + 1);
  ASSERT_FALSE(wanted.empty());
  session_.SendKeys({"Home"});
  ASSERT_TRUE(WaitForUser(1));

  session_.SendText("/");
  ASSERT_TRUE(session_.WaitForText(11, 16, "Find: "));
  session_.SendText(wanted);
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForUser(23));

  session_.SendKeys({"C-f"});
  ASSERT_TRUE(session_.WaitForText(11, 16, "Find: "));
  ClearTheBox();
  session_.SendText("gordon PELL");
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(session_.WaitForText(4, kViewColumn, "User 1 of 25: Gordon Pell"));

  // Every user's first page shows "Alias": F3 goes on to the next each time.
  session_.SendText("/");
  ASSERT_TRUE(session_.WaitForText(11, 16, "Find: "));
  ClearTheBox();
  session_.SendText("alias.");
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForUser(2));
  session_.SendKeys({"F3"});
  ASSERT_TRUE(WaitForUser(3));
  session_.SendKeys({"F3"});
  ASSERT_TRUE(WaitForUser(4));

  const CapturedScreen shown = ProgramScreenOf(session_.Capture());
  session_.SendText("/");
  ASSERT_TRUE(session_.WaitForText(11, 16, "Find: "));
  ClearTheBox();
  session_.SendText("no such text anywhere");
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForContents("No record shows that text"));
  session_.SendEscapeAlone();
  ASSERT_TRUE(WaitForSameScreen(shown, "user 4 as it was"));
  session_.SendKeys({"F10"});
  ASSERT_TRUE(WaitForBareDesktop());
}

// F1 at the menu bar and in the pull-down menu: the program's keys, and the screen as it
// was when any key closes the box; the menu then works as before.
TEST_F(ViewKeysEndToEnd, F1OnTheDesktopListsTheProgramsKeys) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  ASSERT_NO_FATAL_FAILURE(ExpectKeyListComesAndGoes("Keys of Quillmark", "x"));
  ASSERT_TRUE(WaitForBareDesktop());
  session_.SendKeys({"M-p"});
  ASSERT_TRUE(session_.WaitForText(kAboutRow, 3, "About Quillmark"));
  session_.SendKeys({"Down", "Down"});
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return s.At(5, 2).DosBackground() == 2; }, "Users lit"));
  ASSERT_NO_FATAL_FAILURE(ExpectKeyListComesAndGoes("Keys of Quillmark", "Space"));
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForPrompt(kUsersReport.title));
}

}  // namespace
}  // namespace quillmark::e2e::view_keys
