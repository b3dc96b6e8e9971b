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
  MenuChoice choice;
};

constexpr std::array<MenuItem, 8> kItems = {{
    {" ^System              ", "System", MenuChoice::kSystem},
    {" ^Node                ", "Node", MenuChoice::kNode},
    {" ^Users               ", "Users", MenuChoice::kUsers},
    {" ^Message Conferences ", "Message Conferences", MenuChoice::kConferences},
    {" ^File Areas          ", "File Areas", MenuChoice::kFileAreas},
    {" ^Events              ", "Events", MenuChoice::kEvents},
    {" ^Daily Limits        ", "Daily Limits", MenuChoice::kDailyLimits},
    {" ^About Quillmark     ", "About Quillmark", MenuChoice::kAbout},
}};
constexpr int kLastOffset = static_cast<int>(kItems.size()) - 1;

// The box of the pull-down menu, below "Print".
constexpr Box kMenuBox = {{Row(2), Column(1)}, {Row(11), Column(24)}};

std::string_view AfterCaret(const MenuItem& item) { return item.text.substr(item.text.find('^') + 1); }

void DrawItems(TextScreen& screen) {
  Row row(3);
  for (const MenuItem& item : kItems) {
    WriteAt(screen, {row, Column(3)}, colour::kRedOnGrey, item.word.substr(0, 1));
    screen.SetColour(colour::kBlackOnGrey);
    screen.Write(item.word.substr(1));
    ++row;
  }
}

// The heading "Print" opens into the box like a tab.
void DrawTabJoiners(TextScreen& screen) {
  const std::string vertical(1, glyph::kVertical);
  const std::string tee(1, glyph::kBottomTee);
  WriteAt(screen, {Row(1), Column(2)}, colour::kBlackOnGrey, vertical);
  WriteAt(screen, {Row(1), Column(8)}, colour::kBlackOnGrey, vertical);
  WriteAt(screen, {Row(2), Column(2)}, colour::kBlackOnGrey, tee);
  WriteAt(screen, {Row(2), Column(8)}, colour::kBlackOnGrey, tee);
}

const MenuItem* HotLetterItem(char upper) {
  for (const MenuItem& item : kItems) {
    if (AfterCaret(item).front() == upper) return &item;
  }
  return nullptr;
}

}  // namespace

MenuChoice MenuBarLoop(TextScreen& screen, Console& console) {
  for (;;) {
    screen.SetCursorVisible(false);
    const DosKey key = console.WaitForKey(screen);
    if (key == keys::kAltP) return PullDownMenu(screen, console, colour::kBlackOnGreen, Column(1), Row(3));
    if (key == keys::kAltE || key == keys::kAltX) return MenuChoice::kExit;
  }
}

MenuChoice PullDownMenu(TextScreen& screen, Console& console, DosColour highlight, Column bar_column,
                        Row first_row) {
  DrawBox(screen, kMenuBox, colour::kBlackOnGrey);
  DrawItems(screen);
  DrawTabJoiners(screen);
  int current = 0;  // the highlighted item, counted from the first
  for (;;) {
    const MenuItem& item = kItems[static_cast<std::size_t>(current)];
    const CellPosition highlight_start = {first_row + current, bar_column + 1};
    screen.SetCursorVisible(false);
    WriteAt(screen, highlight_start, highlight, " " + std::string(AfterCaret(item)));
    // The highlight needs drawing only once per key: redrawing it while idle shows nothing new.
    const DosKey key = console.WaitForKey(screen);
    if (!key.IsExtended()) {
      const DosKey upper = key.UpperCased();
      if (const MenuItem* hot = HotLetterItem(static_cast<char>(upper.Character()))) return hot->choice;
      if (upper == keys::kEscape) return MenuChoice::kMenuClosed;
      if (upper == keys::kEnter) return item.choice;
      continue;
    }
    const std::string_view after = AfterCaret(item);
    WriteAt(screen, highlight_start, colour::kRedOnGrey, " " + std::string(after.substr(0, 1)));
    screen.SetColour(colour::kBlackOnGrey);
    screen.Write(after.substr(1));
    if (key == keys::kAltS) return MenuChoice::kSystem;
    if (key == keys::kUp) --current;
    if (key == keys::kDown) ++current;
    if (key == keys::kHome) current = 0;
    if (key == keys::kEnd) current = kLastOffset;
    if (current < 0) {
      current = kLastOffset;
    } else if (current > kLastOffset) {
      current = 0;
    }
  }
}

}  // namespace quillmark
