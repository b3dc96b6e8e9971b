// The menu bar and the pull-down menu, driven by scripted keys.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "screen/menu.h"
#include "screen/toolkit.h"
#include "test_support.h"

namespace quillmark {
namespace {

using testing::AttributeAt;
using testing::RowText;
using testing::ScriptedConsole;
using testing::ScriptFinished;


// Runs the pull-down menu over a fresh desktop with scripted keys and gives back the choice. The
// script must end with a key that closes the menu: if the keys run out while the menu still waits,
// the console throws ScriptFinished, so the test fails instead of hanging.
MenuChoice PullDownChoice(std::vector<DosKey> keys) {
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

// Keys that must do nothing are followed by Enter: getting System, the first item, shows that the
// highlight is still on it. Four times Down passes Node, Users and Message Conferences and stops
// on File Areas. A hot letter chooses at once, wherever the highlight is, as Down and then s
// shows.
TEST(PullDownMenu, KeysThatChooseAnItem) {
  const testing::Case<std::vector<DosKey>, MenuChoice> cases[] = {
      {{OrdinaryKey('s')}, MenuChoice::kSystem},
      {{OrdinaryKey('S')}, MenuChoice::kSystem},
      {{keys::kDown, OrdinaryKey('s')}, MenuChoice::kSystem},
      {{keys::kAltS}, MenuChoice::kSystem},
      {{OrdinaryKey('n')}, MenuChoice::kNode},
      {{OrdinaryKey('U')}, MenuChoice::kUsers},
      {{OrdinaryKey('m')}, MenuChoice::kConferences},
      {{OrdinaryKey('f')}, MenuChoice::kFileAreas},
      {{OrdinaryKey('e')}, MenuChoice::kEvents, "the letter e chooses Events, while Alt+E does nothing here"},
      {{keys::kAltE, keys::kEnter}, MenuChoice::kSystem},
      {{OrdinaryKey('d')}, MenuChoice::kDailyLimits},
      {{OrdinaryKey('a')}, MenuChoice::kAbout},
      {{keys::kEscape}, MenuChoice::kMenuClosed},
      {{keys::kEnter}, MenuChoice::kSystem},
      {{keys::kDown, keys::kDown, keys::kDown,
        keys::kDown, keys::kEnter}, MenuChoice::kFileAreas},
      {{keys::kUp, keys::kEnter}, MenuChoice::kAbout, "Up on System wraps to About"},
      {{keys::kEnd, keys::kDown, keys::kEnter}, MenuChoice::kSystem, "Down on About wraps to System"},
      {{keys::kDown, keys::kDown, keys::kHome, keys::kEnter}, MenuChoice::kSystem},
      {{keys::kEnd, keys::kEnter}, MenuChoice::kAbout},
      {{OrdinaryKey('x'), OrdinaryKey('1'), OrdinaryKey(' '), ExtendedKey(59), keys::kLeft, ExtendedKey(49),
        keys::kEnter},
       MenuChoice::kSystem},
  };
  testing::ForEachCase(cases, [](const std::vector<DosKey>& keys, MenuChoice choice) {
    EXPECT_EQ(PullDownChoice(keys), choice);
  });
}

TEST(PullDownMenu, DrawsBoxItemsTabAndHighlight) {
  TextScreen screen;
  DrawDesktop(screen);
  ScriptedConsole console;
  // With no keys scripted the first wait throws, but the console has by then kept a copy of the
  // screen in waits, and that copy is what is checked.
  EXPECT_THROW(PullDownMenu(screen, console, ProgramMenuItems(), colour::kBlackOnGreen, Column(1), Row(3)), ScriptFinished);
  const TextScreen& shown = console.waits.at(0);
  EXPECT_EQ(RowText(shown, 1, 1, 9), std::string(" ") + glyph::kVertical + "Print" + glyph::kVertical + " ");
  // Compared as unsigned char, since a plain char may be signed and would then read -63.
  EXPECT_EQ(static_cast<unsigned char>(shown.At(2, 2).character), 193);
  EXPECT_EQ(static_cast<unsigned char>(shown.At(2, 8).character), 193);
  EXPECT_EQ(AttributeAt(shown, 1, 2), 0x70);
  const char* words[] = {"System", "Node", "Users", "Message Conferences", "File Areas", "Events",
                         "Daily Limits", "About Quillmark"};
  for (int n = 0; n < 8; ++n) {
    const int row = n + 3;
    const std::string word = words[n];
    EXPECT_EQ(RowText(shown, row, 3, 2 + static_cast<int>(word.size())), word) << row;
    // Row 3 is left out because the highlight replaces both of these colours there.
    if (row != 3) {
      EXPECT_EQ(AttributeAt(shown, row, 3), 0x74) << row;  // the red hot letter
      EXPECT_EQ(AttributeAt(shown, row, 4), 0x70) << row;
    }
  }
  // The highlight: columns 2 to 22 black on green, nothing beyond.
  EXPECT_EQ(RowText(shown, 3, 2, 22), " System              ");
  // The highlight's 21 cells leave a blank on either side of even the longest item, Message
  // Conferences, which takes columns 3 to 21.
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

// Had the plain p opened the menu, the Enter two keys later would have chosen System and the loop
// would not have returned kExit.
TEST(MenuBarLoop, OnlyAltPOpensAndAltEOrAltXExits) {
  for (const DosKey& exit_key : {keys::kAltE, keys::kAltX}) {
    TextScreen screen;
    DrawDesktop(screen);
    ScriptedConsole console({OrdinaryKey('p'), OrdinaryKey('x'), keys::kEnter, keys::kEscape, OrdinaryKey('1'), keys::kDown, keys::kF10,
                             keys::kAltS, exit_key});
    EXPECT_EQ(MenuBarLoop(screen, console, ProgramMenuItems()), MenuChoice::kExit);
    EXPECT_EQ(console.waits.back().Page(0), screen.Page(2));  // nothing was drawn meanwhile
  }
  TextScreen screen;
  DrawDesktop(screen);
  // The n goes to the menu that Alt+P opened, and its choice comes back through the bar's loop.
  ScriptedConsole console({OrdinaryKey('p'), keys::kAltP, OrdinaryKey('n')});
  EXPECT_EQ(MenuBarLoop(screen, console, ProgramMenuItems()), MenuChoice::kNode);
}

}  // namespace
}  // namespace quillmark
