// The keys of a screen view on the in-memory screen: back, Home, End and Esc, the Go to and
// Find boxes, F3 and the key list, over a user file of four users of three pages each, the
// table of the daily limits, and the matcher the Find box uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "base/text_match.h"
#include "table_case.h"
#include "user_file_fixture.h"

namespace quillmark {
namespace {

using namespace std::string_literals;
using testing::BlankUserRecord;
using testing::Case;
using testing::ExpectMenuBack;
using testing::ForEachCase;
using testing::JoinRecords;
using testing::RowText;
using testing::ScreenShows;
using testing::SetField;
using testing::TestBbs;
namespace uf = user_field;

const DosKey kSlash = OrdinaryKey('/');

std::vector<DosKey> Typed(std::string_view text) {
  std::vector<DosKey> keys;
  for (const char c : text) keys.push_back(OrdinaryKey(static_cast<std::uint8_t>(c)));
  return keys;
}

std::vector<DosKey> Joined(std::initializer_list<std::vector<DosKey>> parts) {
  std::vector<DosKey> keys;
  for (const std::vector<DosKey>& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

// Four users; the city is on page 1, the archive of QWK on page 3 (only Cy's is PAK).
// Every password holds "hidden", which no page shows.
std::string FourUsers() {
  const char* const names[] = {"Ann Archer", "Bob Baker", "Cy Cooper", "Dee Dunn"};
  const char* const cities[] = {"Kent, OH", "Akron, OH", "Erie, PA", "Kent, OH"};
  std::vector<std::string> records;
  for (int i = 0; i < 4; ++i) {
    std::string record = BlankUserRecord();
    SetField(record, uf::UserName, std::string(names[i]));
    SetField(record, uf::CityState, std::string(cities[i]));
    SetField(record, uf::Password, "hidden"s);
    SetField(record, uf::QwkArchiveCode, i == 2 ? 4LL : 0LL);
    records.push_back(record);
  }
  return JoinRecords(records);
}

// The Users view over `view_keys`, then F10; the screens at every wait.
std::vector<TextScreen> ViewFourUsers(const std::vector<DosKey>& view_keys) {
  TestBbs bbs;
  bbs.WriteData("MWORK/USERS.DAT", FourUsers());
  std::vector<DosKey> keys = {OrdinaryKey('S')};
  keys.insert(keys.end(), view_keys.begin(), view_keys.end());
  keys.push_back(keys::kF10);
  return bbs.Run('U', keys);
}

// Which user and page a view screen shows: "User 2 of 4: Bob Baker/2".
std::string UserAndPage(const TextScreen& screen) {
  std::string heading = RowText(screen, 4, 8, 74);
  heading.erase(heading.find_last_not_of(' ') + 1);
  const std::string first_label = RowText(screen, 6, 8, 17);
  const char* page = first_label == "Name......" ? "1" : first_label == "Total Call" ? "2" : "3";
  return heading + "/" + page;
}

// The same cells in the same colours, the cursor shown or hidden alike.
::testing::AssertionResult SameScreen(const TextScreen& a, const TextScreen& b) {
  if (a.Page(0) == b.Page(0) && a.CursorVisible() == b.CursorVisible()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screens differ";
}

// The screen the last view key left, before the F10 that ends the view.
const TextScreen& LastViewScreen(const std::vector<TextScreen>& waits) { return waits[waits.size() - 2]; }

TEST(ViewKeys, MoveBetweenPagesAndRecords) {
  const Case<std::vector<DosKey>, std::string> cases[] = {
      {{keys::kDown, keys::kDown, keys::kDown, keys::kPageUp}, "User 1 of 4: Ann Archer/3", "back across a record"},
      {{keys::kDown, keys::kUp}, "User 1 of 4: Ann Archer/1"},
      {{keys::kDown, keys::kDown, keys::kDown, keys::kLeft}, "User 1 of 4: Ann Archer/3"},
      {{keys::kDown, keys::kDown, keys::kDown, keys::kBackspace}, "User 1 of 4: Ann Archer/3"},
      {{keys::kPageUp, keys::kUp}, "User 1 of 4: Ann Archer/1", "the first page stays"},
      {{keys::kEnd}, "User 4 of 4: Dee Dunn/1"},
      {{keys::kEnd, keys::kUp}, "User 3 of 4: Cy Cooper/3"},
      {{keys::kEnd, keys::kEnd, keys::kDown, keys::kDown}, "User 4 of 4: Dee Dunn/3"},
      {{keys::kEnd, keys::kHome}, "User 1 of 4: Ann Archer/1"},
      {{keys::kPageDown, keys::kRight, keys::kEnter, keys::kTab, OrdinaryKey(' ')}, "User 2 of 4: Bob Baker/3",
       "keys without a meaning of their own step forward"},
  };
  ForEachCase(cases, [](const std::vector<DosKey>& keys, const std::string& shown) {
    const auto waits = ViewFourUsers(keys);
    ASSERT_EQ(waits.size(), 3 + 1 + keys.size() + 1);
    EXPECT_EQ(UserAndPage(LastViewScreen(waits)), shown);
    ExpectMenuBack(waits.back());
  });
}

// A key with no page to go to leaves the screen as it is.
TEST(ViewKeys, NoPageToGoToChangesNothing) {
  const auto waits = ViewFourUsers({keys::kHome, keys::kPageUp, keys::kEnd, keys::kEnd});
  EXPECT_TRUE(SameScreen(waits[4], waits[3]));
  EXPECT_TRUE(SameScreen(waits[5], waits[3]));
  EXPECT_TRUE(SameScreen(waits[7], waits[6]));
}

TEST(ViewKeys, EscLeavesTheViewOnAnyPage) {
  for (const std::vector<DosKey>& keys : {std::vector<DosKey>{}, {keys::kDown}, {keys::kEnd, keys::kDown}}) {
    TestBbs bbs;
    bbs.WriteData("MWORK/USERS.DAT", FourUsers());
    std::vector<DosKey> all = {OrdinaryKey('S')};
    all.insert(all.end(), keys.begin(), keys.end());
    all.push_back(keys::kEscape);
    const auto waits = bbs.Run('U', all);
    ASSERT_EQ(waits.size(), 3 + 1 + keys.size() + 1);
    ExpectMenuBack(waits.back());
  }
}

TEST(ViewKeys, GoToAsksForARecordNumberUntilOneIsInRange) {
  const auto waits = ViewFourUsers(
      Joined({{keys::kCtrlG}, Typed("9"), {keys::kEnter, keys::kBackspace, keys::kEnter}, Typed("3"), {keys::kEnter}}));
  // The box over the view: the question, and the range on its own line.
  const TextScreen& asked = waits[4];
  EXPECT_EQ(RowText(asked, 11, 16, 29), "Go to record: ");
  EXPECT_TRUE(ScreenShows(asked, "1 to 4, then Enter; Esc goes back"));
  EXPECT_TRUE(ScreenShows(waits[6], "There is no record 9: 1 to 4"));
  EXPECT_EQ(RowText(waits[6], 11, 30, 30), "9");
  EXPECT_TRUE(ScreenShows(waits[8], "Type a record number, 1 to 4"));
  EXPECT_EQ(UserAndPage(LastViewScreen(waits)), "User 3 of 4: Cy Cooper/1");
}

// Esc in either box, or any key in the key list: the view as it was, cell for cell, and
// the keys after it act as before.
TEST(ViewKeys, ClosingABoxPutsBackTheView) {
  for (const DosKey opener : {keys::kCtrlG, kSlash, keys::kCtrlF}) {
    const auto waits = ViewFourUsers({keys::kDown, opener, OrdinaryKey('2'), keys::kEscape, keys::kDown});
    EXPECT_FALSE(SameScreen(waits[5], waits[4]));
    EXPECT_TRUE(SameScreen(waits[7], waits[4])) << opener;
    EXPECT_EQ(UserAndPage(LastViewScreen(waits)), "User 1 of 4: Ann Archer/3") << opener;
  }
  const auto waits = ViewFourUsers({keys::kDown, keys::kF1, OrdinaryKey('2'), keys::kDown});
  EXPECT_FALSE(SameScreen(waits[5], waits[4]));
  EXPECT_TRUE(SameScreen(waits[6], waits[4]));
  EXPECT_EQ(UserAndPage(LastViewScreen(waits)), "User 1 of 4: Ann Archer/3");
}

TEST(ViewKeys, FindGoesToThePageOfTheNextRecordThatShowsTheText) {
  const Case<std::vector<DosKey>, std::string> cases[] = {
      {Joined({{kSlash}, Typed("KENT"), {keys::kEnter}}), "User 4 of 4: Dee Dunn/1",
       "after the one shown, in either case"},
      {Joined({{keys::kCtrlF}, Typed("pak"), {keys::kEnter}}), "User 3 of 4: Cy Cooper/3", "on the page that shows it"},
      {Joined({{keys::kEnd, kSlash}, Typed("bob"), {keys::kEnter}}), "User 2 of 4: Bob Baker/1", "wrapping round"},
      {Joined({{kSlash}, Typed("kent"), {keys::kEnter, keys::kF3}}), "User 1 of 4: Ann Archer/1", "F3 again"},
      {Joined({{kSlash}, Typed("oh"), {keys::kEnter, keys::kF3, keys::kF3}}), "User 1 of 4: Ann Archer/1",
       "F3 on the same text"},
  };
  ForEachCase(cases, [](const std::vector<DosKey>& keys, const std::string& shown) {
    EXPECT_EQ(UserAndPage(LastViewScreen(ViewFourUsers(keys))), shown);
  });
}

// The box says when no record shows the text, and the password is never looked at.
TEST(ViewKeys, FindSaysWhenNothingShowsTheText) {
  for (const char* text : {"hidden", "Zanzibar"}) {
    const auto waits = ViewFourUsers(Joined({{kSlash}, Typed(text), {keys::kEnter, keys::kEscape}}));
    const TextScreen& answered = waits[waits.size() - 3];
    EXPECT_TRUE(ScreenShows(answered, "No record shows that text")) << text;
    EXPECT_EQ(UserAndPage(LastViewScreen(waits)), "User 1 of 4: Ann Archer/1") << text;
  }
  // F3 before any find asks for the text.
  const auto waits = ViewFourUsers({keys::kF3, keys::kEnter, keys::kEscape});
  EXPECT_EQ(RowText(waits[4], 11, 16, 21), "Find: ");
  EXPECT_TRUE(ScreenShows(waits[5], "Type the text to find"));
}

// A console whose keyboard has an Esc typed during any search, and a clock that moves a
// tenth of a second each time it is read.
class EscapeDuringSearch : public testing::ScriptedConsole {
 public:
  using ScriptedConsole::ScriptedConsole;
  bool EscapeTyped(const TextScreen& screen) override {
    shows.push_back(screen);
    return true;
  }
};
class TenthsClock : public testing::FixedClock {
 public:
  std::int64_t SteadyMilliseconds() override { return reads_++ * 100; }

 private:
  std::int64_t reads_ = 0;
};

// Half a second into a search the box says so, and the Esc typed meanwhile stops it.
TEST(ViewKeys, EscStopsALongSearch) {
  TestBbs bbs;
  bbs.WriteData("MWORK/USERS.DAT", JoinRecords(std::vector<std::string>(1000, BlankUserRecord())));
  EscapeDuringSearch console(Joined({{keys::kAltP, OrdinaryKey('U'), OrdinaryKey('S'), kSlash},
                                     Typed("nobody"),
                                     {keys::kEnter, keys::kEscape, keys::kF10, keys::kAltX}}));
  testing::ProgramOver program(console, bbs.Path());
  TenthsClock clock;
  ProgramState state(Platform{console, clock, program.printer, bbs.Path()});
  EXPECT_EQ(RunQuillmark(state), 0);
  ASSERT_FALSE(console.shows.empty());
  EXPECT_TRUE(ScreenShows(console.shows.front(), "Searching... (Esc stops)"));
  const TextScreen& stopped = console.waits[console.waits.size() - 3];
  EXPECT_TRUE(ScreenShows(stopped, "Stopped at record 321 of 1,000"));
  EXPECT_EQ(UserAndPage(console.waits[console.waits.size() - 2]), "User 1 of 1000:/1");
}

// A find reads records the view has not shown: a damaged one ends the view with the notice
// that names it, as stepping to it would.
TEST(ViewKeys, FindMeetingADamagedRecordEndsTheViewWithItsNotice) {
  std::string users = FourUsers();
  users.replace(2 * kUserRecordLength, 31, std::string(31, 'X'));  // user 3's name has no NUL
  TestBbs bbs;
  bbs.WriteData("MWORK/USERS.DAT", users);
  const auto waits = bbs.Run('U', Joined({{OrdinaryKey('S'), kSlash}, Typed("Zanzibar"), {keys::kEnter}}));
  testing::ExpectFaultNoticeBack(waits.back(), "USERS.DAT record 3 is damaged",
                                 "its User Name has no end (no NUL byte)");
}

// The BBS packs the user file while a search reads it: the view ends as the forward step
// ends, with the notice of the records that are gone.
class PackDuringSearch : public testing::ScriptedConsole {
 public:
  PackDuringSearch(std::vector<DosKey> keys, std::filesystem::path user_file)
      : ScriptedConsole(std::move(keys)), user_file_(std::move(user_file)) {}
  bool EscapeTyped(const TextScreen& screen) override {
    Show(screen);
    std::filesystem::resize_file(user_file_, 100 * kUserRecordLength);
    return false;
  }

 private:
  std::filesystem::path user_file_;
};

TEST(ViewKeys, FindInAFileThatBecameShorterEndsTheViewWithItsNotice) {
  TestBbs bbs;
  bbs.WriteData("MWORK/USERS.DAT", JoinRecords(std::vector<std::string>(1000, BlankUserRecord())));
  PackDuringSearch console(Joined({{keys::kAltP, OrdinaryKey('U'), OrdinaryKey('S'), kSlash},
                                   Typed("nobody"),
                                   {keys::kEnter, keys::kAltX}}),
                           bbs.Data("MWORK/USERS.DAT"));
  testing::ProgramOver program(console, bbs.Path());
  TenthsClock clock;
  ProgramState state(Platform{console, clock, program.printer, bbs.Path()});
  EXPECT_EQ(RunQuillmark(state), 0);
  EXPECT_TRUE(testing::ShowsFaultNotice(console.waits.back(), "USERS.DAT became shorter during the report"));
}

TEST(ViewKeys, KeyListLeavesTheViewAsItWas) {
  const auto waits = ViewFourUsers({keys::kF1, OrdinaryKey('q'), keys::kDown});
  EXPECT_TRUE(ScreenShows(waits[4], "Keys in a report view"));
  EXPECT_TRUE(ScreenShows(waits[4], "Ctrl+G"));
  EXPECT_TRUE(SameScreen(waits[5], waits[3]));
  EXPECT_EQ(UserAndPage(LastViewScreen(waits)), "User 1 of 4: Ann Archer/2");
}

// The daily limits: a page is ten rows of the table.
TEST(ViewKeys, TablePagesGoBackEndAndFind) {
  std::string table;
  for (int level = 1; level <= 25; ++level) table += std::to_string(level * 10) + ",60,3,30,20,500\r\n";
  const auto first_level = [](const TextScreen& screen) { return RowText(screen, 9, 8, 12); };
  TestBbs bbs;
  bbs.WriteData("MWORK/DLIMITS.DAT", table);
  const auto waits = bbs.Run('D', Joined({{OrdinaryKey('S'), keys::kDown, keys::kUp, keys::kEnd, keys::kPageUp,
                                           keys::kHome, keys::kCtrlG},
                                          Typed("21"),
                                          {keys::kEnter, kSlash},
                                          Typed("110"),
                                          {keys::kEnter, keys::kF10}}));
  ASSERT_EQ(waits.size(), 3u + 15u + 1u);
  EXPECT_EQ(first_level(waits[3]), "10   ");
  EXPECT_EQ(first_level(waits[4]), "110  ");
  EXPECT_EQ(first_level(waits[5]), "10   ");
  EXPECT_EQ(first_level(waits[6]), "210  ");
  EXPECT_EQ(RowText(waits[6], 14, 8, 12), "     ") << "the last page holds five rows";
  EXPECT_EQ(first_level(waits[7]), "110  ");
  EXPECT_EQ(first_level(waits[8]), "10   ");
  EXPECT_TRUE(ScreenShows(waits[9], "Go to row: "));
  EXPECT_EQ(first_level(waits[12]), "210  ");
  EXPECT_EQ(first_level(waits[17]), "110  ");
  ExpectMenuBack(waits.back());
}

TEST(TextMatch, AsciiLettersInEitherCaseOtherBytesAsTheyAre) {
  const Case<std::tuple<std::string, std::string>, bool> cases[] = {
      {{"ann", "User 1: ANN Archer"}, true},
      {{"ArCh", "ann archer"}, true},
      {{"archers", "Ann Archer"}, false, "longer than what is left"},
      {{"", "anything"}, true},
      {{"m\x81hle", "M\x81HLE"}, true, "ASCII letters around a code page 437 letter"},
      {{"\x81", "\x9A"}, false, "u with diaeresis is not its capital"},
      {{"1,0", "1,000"}, true},
      {{"aa", "a"}, false},
      {{"nn", "aNnN"}, true, "a start after a false one"},
  };
  ForEachCase(cases, [](const std::string& wanted, const std::string& text, bool found) {
    EXPECT_EQ(TextMatch(wanted).FoundIn(text), found);
  });
}

}  // namespace
}  // namespace quillmark
