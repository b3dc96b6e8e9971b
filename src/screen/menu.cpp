#include "screen/menu.h"

#include <array>
#include <string>
#include <string_view>

#include "screen/toolkit.h"

namespace quillmark {

namespace {

struct MenuItem {
  std::string_view text;  // 22 characters, a caret before the hot letter
  std::string_view word;  // the item's word, drawn when the menu opens
};

constexpr std::array<MenuItem, 8> kItems = {{
    {" ^System              ", "System"},
    {" ^Node                ", "Node"},
    {" ^Users               ", "Users"},
    {" ^Message Conferences ", "Message Conferences"},
    {" ^File Areas          ", "File Areas"},
    {" ^Events              ", "Events"},
    {" ^Daily Limits        ", "Daily Limits"},
    {" ^About Quillmark     ", "About Quillmark"},
}};
constexpr int kLastOffset = static_cast<int>(kItems.size()) - 1;

std::string_view AfterCaret(const MenuItem& item) { return item.text.substr(item.text.find('^') + 1); }

void DrawItems(TextScreen& screen) {
  for (int n = 1; n <= static_cast<int>(kItems.size()); ++n) {
    const std::string_view word = kItems[static_cast<std::size_t>(n - 1)].word;
    WriteAt(screen, n + 2, 3, 4, 7, word.substr(0, 1));
    screen.SetColour(0, 7);
    screen.Write(word.substr(1));
  }
}

// The heading "Print" opens into the box like a tab.
void DrawTabJoiners(TextScreen& screen) {
  const std::string vertical(1, glyph::kVertical);
  const std::string tee(1, glyph::kBottomTee);
  WriteAt(screen, 1, 2, 0, 7, vertical);
  WriteAt(screen, 1, 8, 0, 7, vertical);
  WriteAt(screen, 2, 2, 0, 7, tee);
  WriteAt(screen, 2, 8, 0, 7, tee);
}

int HotLetterChoice(char upper) {
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    if (AfterCaret(kItems[i]).front() == upper) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace

int MenuBarLoop(TextScreen& screen, Console& console) {
  for (;;) {
    screen.SetCursorVisible(false);
    const DosKey key = console.WaitForKey(screen);
    if (key == keys::kAltP) return PullDownMenu(screen, console, 0, 2, 1, 3);
    if (key == keys::kAltE || key == keys::kAltX) return 0;
  }
}

int PullDownMenu(TextScreen& screen, Console& console, int highlight_foreground,
                 int highlight_background, int bar_column, int first_row) {
  DrawBox(screen, 1, 2, 24, 11, 0, 7);
  DrawItems(screen);
  DrawTabJoiners(screen);
  int current = first_row;
  for (;;) {
    const MenuItem& item = kItems[static_cast<std::size_t>(current - first_row)];
    screen.SetCursorVisible(false);
    WriteAt(screen, current, bar_column + 1, highlight_foreground, highlight_background,
            " " + std::string(AfterCaret(item)));
    // The highlight needs drawing only once per key: redrawing it while idle shows nothing new.
    const DosKey key = console.WaitForKey(screen);
    if (!key.IsExtended()) {
      const DosKey upper = key.UpperCased();
      if (const int choice = HotLetterChoice(static_cast<char>(upper.Character())); choice != 0) return choice;
      if (upper == keys::kEscape) return 9;
      if (upper == keys::kEnter) return current - first_row + 1;
      continue;
    }
    const std::string_view after = AfterCaret(item);
    WriteAt(screen, current, bar_column + 1, 4, 7, " " + std::string(after.substr(0, 1)));
    screen.SetColour(0, 7);
    screen.Write(after.substr(1));
    if (key == keys::kAltS) return 1;
    if (key == keys::kUp) --current;
    if (key == keys::kDown) ++current;
    if (key == keys::kHome) current = first_row;
    if (key == keys::kEnd) current = first_row + kLastOffset;
    if (current < first_row) {
      current = first_row + kLastOffset;
    } else if (current > first_row + kLastOffset) {
      current = first_row;
    }
  }
}

}  // namespace quillmark
