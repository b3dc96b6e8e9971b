// The menu bar and the pull-down menu, driven by scripted keys.
#include <gtest/gtest.h>

#include "screen/menu.h"
#include "screen/toolkit.h"
#include "test_support.h"

namespace quillmark {
namespace {

using testing::AttributeAt;
using testing::RowText;
using testing::ScriptedConsole;
using testing::ScriptFinished;

const DosKey kAltP = ExtendedKey(scan::kAltP);

int PullDownChoice(std::vector<DosKey> keys) {
  TextScreen screen;
  DrawDesktop(screen);
  ScriptedConsole console(std::move(keys));
  return PullDownMenu(screen, console, 0, 2, 1, 3);
}

// The row whose highlight is green at the last wait.
int HighlightedRow(const TextScreen& screen) {
  for (int row = 3; row <= 10; ++row) {
    if (AttributeAt(screen, row, 2) == AttributeFor(0, 2)) return row;
  }
  return 0;
}

TEST(PullDownMenu, KeysThatChooseAnItem) {
  struct Case {
    std::vector<DosKey> keys;
    int choice;
  };
  const Case cases[] = {
      {{"s"}, 1},
      {{"S"}, 1},
      {{ExtendedKey(scan::kDown), "s"}, 1},
      {{ExtendedKey(scan::kAltS)}, 1},
      {{"n"}, 2},
      {{"U"}, 3},
      {{"m"}, 4},
      {{"f"}, 5},
      {{"e"}, 6},  // the letter e chooses Events, while Alt+E does nothing here
      {{ExtendedKey(scan::kAltE), "\r"}, 1},
      {{"d"}, 7},
      {{"a"}, 8},
      {{"\x1b"}, 9},
      {{"\r"}, 1},
      {{ExtendedKey(scan::kDown), ExtendedKey(scan::kDown), ExtendedKey(scan::kDown),
        ExtendedKey(scan::kDown), "\r"}, 5},
      {{ExtendedKey(scan::kUp), "\r"}, 8},                            // Up on System wraps to About
      {{ExtendedKey(scan::kEnd), ExtendedKey(scan::kDown), "\r"}, 1},  // Down on About wraps to System
      {{ExtendedKey(scan::kDown), ExtendedKey(scan::kDown), ExtendedKey(scan::kHome), "\r"}, 1},
      {{ExtendedKey(scan::kEnd), "\r"}, 8},
      {{"x", "1", " ", ExtendedKey(59), ExtendedKey(scan::kLeft), ExtendedKey(49), "\r"}, 1},
  };
  for (const Case& c : cases) {
    std::string described;
    for (const DosKey& key : c.keys) described += (IsExtended(key) ? "0," + std::to_string(static_cast<unsigned char>(key[1])) : key) + " ";
    EXPECT_EQ(PullDownChoice(c.keys), c.choice) << described;
  }
}

TEST(PullDownMenu, DrawsBoxItemsTabAndHighlight) {
  TextScreen screen;
  DrawDesktop(screen);
  ScriptedConsole console;
  EXPECT_THROW(PullDownMenu(screen, console, 0, 2, 1, 3), ScriptFinished);
  const TextScreen& shown = console.waits.at(0);
  EXPECT_EQ(RowText(shown, 1, 1, 9), std::string(" ") + glyph::kVertical + "Print" + glyph::kVertical + " ");
  EXPECT_EQ(static_cast<unsigned char>(shown.At(2, 2).character), 193);
  EXPECT_EQ(static_cast<unsigned char>(shown.At(2, 8).character), 193);
  EXPECT_EQ(AttributeAt(shown, 1, 2), 0x70);
  const char* words[] = {"System", "Node", "Users", "Message Conferences", "File Areas", "Events",
                         "Daily Limits", "About Quillmark"};
  for (int n = 0; n < 8; ++n) {
    const int row = n + 3;
    const std::string word = words[n];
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
  ScriptedConsole console({ExtendedKey(scan::kDown), ExtendedKey(scan::kF10)});
  EXPECT_THROW(PullDownMenu(screen, console, 0, 2, 1, 3), ScriptFinished);
  ASSERT_EQ(console.waits.size(), 3u);
  EXPECT_EQ(HighlightedRow(console.waits[1]), 4);
  EXPECT_EQ(AttributeAt(console.waits[1], 3, 2), 0x74);  // the restored blank is red on grey
  EXPECT_EQ(AttributeAt(console.waits[1], 3, 3), 0x74);
  EXPECT_EQ(AttributeAt(console.waits[1], 3, 4), 0x70);
  EXPECT_EQ(HighlightedRow(console.waits[2]), 4);  // F10 is no move
}

TEST(MenuBarLoop, OnlyAltPOpensAndAltEOrAltXExits) {
  for (const DosKey& exit_key : {ExtendedKey(scan::kAltE), ExtendedKey(scan::kAltX)}) {
    TextScreen screen;
    DrawDesktop(screen);
    ScriptedConsole console({"p", "x", "\r", "\x1b", "1", ExtendedKey(scan::kDown), ExtendedKey(scan::kF10),
                             ExtendedKey(scan::kAltS), exit_key});
    EXPECT_EQ(MenuBarLoop(screen, console), 0);
    EXPECT_EQ(console.waits.back().Page(0), screen.Page(2));  // nothing was drawn meanwhile
  }
  TextScreen screen;
  DrawDesktop(screen);
  ScriptedConsole console({"p", ExtendedKey(scan::kAltP), "n"});
  EXPECT_EQ(MenuBarLoop(screen, console), 2);
}

}  // namespace
}  // namespace quillmark
