// The menu bar and the pull-down menu, driven by scripted keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_loop.h"
#include "reports/report_list.h"
#include "screen/menu.h"
#include "screen/toolkit.h"
#include "test_support.h"

namespace quillmark {
namespace {

using testing::AttributeAt;
using testing::RowText;
using testing::ScriptedConsole;
using testing::ScriptFinished;


// The outcome of choosing the pull-down menu's item of `word`.
MenuOutcome ItemOf(std::string_view word) {
  const auto words = ProgramMenuItems();
  const auto found = std::find(words.begin(), words.end(), word);
  EXPECT_NE(found, words.end()) << word;
  return MenuOutcome::Item(static_cast<std::size_t>(found - words.begin()));
}

MenuOutcome PullDownChoice(std::vector<DosKey> keys) {
  TextScreen screen;
  DrawDesktop(screen);
  ScriptedConsole console(std::move(keys));
  return PullDownMenu(screen, console, ProgramMenuItems(), colour::kBlackOnGreen, Column(1), Row(3));
}

// The row whose highlight is green at the last wait.
int HighlightedRow(const TextScreen& screen) {
  // Rows 3 to 10 hold the eight items. Column 2 is the blank before each word, so green there
  // marks the highlight whatever the item's letters look like. 0 means that no row is highlighted.
  for (int row = 3; row <= 10; ++row) {
    if (AttributeAt(screen, row, 2) == colour::kBlackOnGreen.Attribute()) return row;
  }
  return 0;
}

TEST(PullDownMenu, KeysThatChooseAnItem) {
  const testing::Case<std::vector<DosKey>, MenuOutcome> cases[] = {
      {{OrdinaryKey('s')}, ItemOf("System")},
      {{OrdinaryKey('S')}, ItemOf("System")},
      {{keys::kDown, OrdinaryKey('s')}, ItemOf("System")},
      {{keys::kAltS}, ItemOf("System")},
      {{OrdinaryKey('n')}, ItemOf("Node")},
      {{OrdinaryKey('U')}, ItemOf("Users")},
      {{OrdinaryKey('m')}, ItemOf("Message Conferences")},
      {{OrdinaryKey('f')}, ItemOf("File Areas")},
      {{OrdinaryKey('e')}, ItemOf("Events"), "the letter e chooses Events, while Alt+E does nothing here"},
      {{keys::kAltE, keys::kEnter}, ItemOf("System")},
      {{OrdinaryKey('d')}, ItemOf("Daily Limits")},
      {{OrdinaryKey('a')}, ItemOf("About Quillmark")},
      {{keys::kEscape}, MenuOutcome::MenuClosed()},
      {{keys::kEnter}, ItemOf("System")},
      {{keys::kDown, keys::kDown, keys::kDown,
        keys::kDown, keys::kEnter}, ItemOf("File Areas")},
      {{keys::kUp, keys::kEnter}, ItemOf("About Quillmark"), "Up on System wraps to About"},
      {{keys::kEnd, keys::kDown, keys::kEnter}, ItemOf("System"), "Down on About wraps to System"},
      {{keys::kDown, keys::kDown, keys::kHome, keys::kEnter}, ItemOf("System")},
      {{keys::kEnd, keys::kEnter}, ItemOf("About Quillmark")},
      {{OrdinaryKey('x'), OrdinaryKey('1'), OrdinaryKey(' '), ExtendedKey(59), keys::kLeft, ExtendedKey(49),
        keys::kEnter},
       ItemOf("System")},
  };
  testing::ForEachCase(cases, [](const std::vector<DosKey>& keys, MenuOutcome choice) {
    EXPECT_EQ(PullDownChoice(keys), choice);
  });
}

TEST(PullDownMenu, HotLettersMustBeDistinct) {
  using Words = std::vector<std::string_view>;
  const testing::Case<Words, bool> cases[] = {
      {{"System", "Node", "About Quillmark"}, true},
      {{}, true, "no items"},
      {{"System", "Node", "Sysop Notes"}, false, "a later S could never be chosen by its letter"},
      {{"Events", "events"}, false, "the hot letter is taken in either case"},
      {{"Node", ""}, false, "an item without a word has no hot letter"},
      {{"1 Node", "2 Node"}, true},
  };
  testing::ForEachCase(cases, [](const Words& words, bool distinct) { EXPECT_EQ(HotLettersAreDistinct(words), distinct); });
  static_assert(!HotLettersAreDistinct(std::array<std::string_view, 2>{"Users", "Uploads"}));
}

TEST(PullDownMenu, DrawsBoxItemsTabAndHighlight) {
  TextScreen screen;
  DrawDesktop(screen);
  ScriptedConsole console;
  EXPECT_THROW(PullDownMenu(screen, console, ProgramMenuItems(), colour::kBlackOnGreen, Column(1), Row(3)), ScriptFinished);
  const TextScreen& shown = console.waits.at(0);
  EXPECT_EQ(RowText(shown, 1, 1, 9), std::string(" ") + glyph::kVertical + "Print" + glyph::kVertical + " ");
  EXPECT_EQ(static_cast<unsigned char>(shown.At(2, 2).character), 193);
  EXPECT_EQ(static_cast<unsigned char>(shown.At(2, 8).character), 193);
  EXPECT_EQ(AttributeAt(shown, 1, 2), 0x70);
  // The report list's items, then About.
  std::vector<std::string> words;
  for (const ListedReport& listed : ListedReports()) words.emplace_back(listed.menu_word);
  words.emplace_back("About Quillmark");
  for (std::size_t n = 0; n < words.size(); ++n) {
    const int row = static_cast<int>(n) + 3;
    const std::string& word = words[n];
    EXPECT_EQ(RowText(shown, row, 3, 2 + static_cast<int>(word.size())), word) << row;
    if (row != 3) {
      EXPECT_EQ(AttributeAt(shown, row, 3), 0x74) << row;  // the red hot letter
      EXPECT_EQ(AttributeAt(shown, row, 4), 0x70) << row;
    }
  }
  // The highlight: columns 2 to 22 black on green, nothing beyond.
  EXPECT_EQ(RowText(shown, 3, 2, 22), " System              ");
  for (int column = 2; column <= 22; ++column) EXPECT_EQ(AttributeAt(shown, 3, column), 0x20) << column;
  EXPECT_EQ(AttributeAt(shown, 3, 23), 0x70);
  EXPECT_FALSE(shown.CursorVisible());
}

TEST(PullDownMenu, MovingRestoresTheItemsNormalLook) {
  TextScreen screen;
  DrawDesktop(screen);
  ScriptedConsole console({keys::kDown, keys::kF10});
  EXPECT_THROW(PullDownMenu(screen, console, ProgramMenuItems(), colour::kBlackOnGreen, Column(1), Row(3)), ScriptFinished);
  // One copy for each wait: before any key, after Down, and after F10, where the script runs out.
  ASSERT_EQ(console.waits.size(), 3u);
  EXPECT_EQ(HighlightedRow(console.waits[1]), 4);
  EXPECT_EQ(AttributeAt(console.waits[1], 3, 2), 0x74);  // the restored blank is red on grey
  EXPECT_EQ(AttributeAt(console.waits[1], 3, 3), 0x74);
  EXPECT_EQ(AttributeAt(console.waits[1], 3, 4), 0x70);
  EXPECT_EQ(HighlightedRow(console.waits[2]), 4);  // F10 is no move
}

TEST(MenuBarLoop, OnlyAltPOpensAndAltEOrAltXExits) {
  for (const DosKey& exit_key : {keys::kAltE, keys::kAltX}) {
    TextScreen screen;
    DrawDesktop(screen);
    ScriptedConsole console({OrdinaryKey('p'), OrdinaryKey('x'), keys::kEnter, keys::kEscape, OrdinaryKey('1'), keys::kDown, keys::kF10,
                             keys::kAltS, exit_key});
    EXPECT_EQ(MenuBarLoop(screen, console, ProgramMenuItems()), MenuOutcome::Exit());
    EXPECT_EQ(console.waits.back().Page(0), screen.Page(2));  // nothing was drawn meanwhile
  }
  TextScreen screen;
  DrawDesktop(screen);
  ScriptedConsole console({OrdinaryKey('p'), keys::kAltP, OrdinaryKey('n')});
  EXPECT_EQ(MenuBarLoop(screen, console, ProgramMenuItems()), ItemOf("Node"));
}

}  // namespace
}  // namespace quillmark
