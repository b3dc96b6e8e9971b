#include "screen/menu.h"

#include <optional>
#include <string>
#include <string_view>

#include "screen/key_list_box.h"
#include "screen/toolkit.h"

namespace quillmark {

namespace {

// The box of the pull-down menu, below "Print": 24 columns wide, an item a row.
Box MenuBox(std::span<const std::string_view> words) {
  return {{Row(2), Column(1)}, {Row(2) + static_cast<int>(words.size()) + 1, Column(24)}};
}

// The item as the highlight shows it after its leading blank: its word, padded to the
// highlight's width.
std::string PaddedWord(std::string_view word) {
  constexpr std::size_t kWidth = 20;
  std::string text(word);
  if (text.size() < kWidth) text.resize(kWidth, ' ');
  return text;
}

void DrawItems(TextScreen& screen, std::span<const std::string_view> words) {
  Row row(3);
  for (const std::string_view word : words) {
    WriteAt(screen, {row, Column(3)}, colour::kRedOnGrey, word.substr(0, 1));
    screen.SetColour(colour::kBlackOnGrey);
    screen.Write(word.substr(1));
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

// The first item whose word begins with `upper`, or nothing.
std::optional<std::size_t> HotLetterItem(std::span<const std::string_view> words, char upper) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].front() == upper) return i;
  }
  return std::nullopt;
}

// What F1 lists on the menu bar and in the pull-down menu; the hot letters are the items'.
void ShowDesktopKeys(TextScreen& screen, Console& console, std::span<const std::string_view> words) {
  std::string letters;
  for (const std::string_view word : words) {
    if (!letters.empty()) letters += ' ';
    letters += word.front();
  }
  const KeyHelp lines[] = {
      {"Alt+P", "open the report menu"},
      {"Alt+X or Alt+E", "leave Quillmark (on the menu bar)"},
      {"Up, Down, Home, End", "move the highlight in the menu"},
      {letters, "pick the item of that red letter"},
      {"Enter", "pick the highlighted item"},
      {"Esc", "close the menu"},
      {"S, P, F or Q", "at the prompt: Screen, Printer, File, Quit"},
      {"F1", "in a report view lists its keys"},
  };
  ShowKeyList(screen, console, "Keys of Quillmark", lines);
}

}  // namespace

MenuOutcome MenuBarLoop(TextScreen& screen, Console& console, std::span<const std::string_view> words) {
  for (;;) {
    screen.SetCursorVisible(false);
    const DosKey key = console.WaitForKey(screen);
    if (key == keys::kF1) ShowDesktopKeys(screen, console, words);
    if (key == keys::kAltP) return PullDownMenu(screen, console, words, colour::kBlackOnGreen, Column(1), Row(3));
    if (key == keys::kAltE || key == keys::kAltX) return MenuOutcome::Exit();
  }
}

MenuOutcome PullDownMenu(TextScreen& screen, Console& console, std::span<const std::string_view> words,
                         DosColour highlight, Column bar_column, Row first_row) {
  DrawBox(screen, MenuBox(words), colour::kBlackOnGrey);
  DrawItems(screen, words);
  DrawTabJoiners(screen);
  const int last = static_cast<int>(words.size()) - 1;
  int current = 0;  // the highlighted item, counted from the first
  for (;;) {
    const std::string_view word = words[static_cast<std::size_t>(current)];
    const CellPosition highlight_start = {first_row + current, bar_column + 1};
    screen.SetCursorVisible(false);
    WriteAt(screen, highlight_start, highlight, " " + PaddedWord(word));
    // The highlight needs drawing only once per key: redrawing it while idle shows nothing new.
    const DosKey key = console.WaitForKey(screen);
    if (key == keys::kF1) {
      // Over the menu as it stands, the highlight included.
      ShowDesktopKeys(screen, console, words);
      continue;
    }
    if (!key.IsExtended()) {
      const DosKey upper = key.UpperCased();
      if (const auto hot = HotLetterItem(words, static_cast<char>(upper.Character()))) return MenuOutcome::Item(*hot);
      if (upper == keys::kEscape) return MenuOutcome::MenuClosed();
      if (upper == keys::kEnter) return MenuOutcome::Item(static_cast<std::size_t>(current));
      continue;
    }
    const std::string padded = PaddedWord(word);
    WriteAt(screen, highlight_start, colour::kRedOnGrey, " " + padded.substr(0, 1));
    screen.SetColour(colour::kBlackOnGrey);
    screen.Write(padded.substr(1));
    if (key == keys::kAltS) return MenuOutcome::Item(0);
    if (key == keys::kUp) --current;
    if (key == keys::kDown) ++current;
    if (key == keys::kHome) current = 0;
    if (key == keys::kEnd) current = last;
    if (current < 0) {
      current = last;
    } else if (current > last) {
      current = 0;
    }
  }
}

}  // namespace quillmark
