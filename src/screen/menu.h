#pragma once
// The menu bar on row 1 and the pull-down list of reports below "Print".
#include <cstddef>
#include <span>
#include <string_view>

#include "base/ascii_text.h"
#include "screen/console.h"
#include "screen/text_screen.h"

namespace quillmark {

// What the menu bar gives its caller: the user exits, closes the pull-down menu with Esc,
// or chooses the item at `item` (counted from 0 in the items it was handed).
struct MenuOutcome {
  enum class Kind { kExit, kMenuClosed, kItem };
  Kind kind;
  std::size_t item = 0;

  static constexpr MenuOutcome Exit() { return {Kind::kExit}; }
  static constexpr MenuOutcome MenuClosed() { return {Kind::kMenuClosed}; }
  static constexpr MenuOutcome Item(std::size_t index) { return {Kind::kItem, index}; }
  friend constexpr bool operator==(const MenuOutcome&, const MenuOutcome&) = default;
};

// True when every item has a word and no two words begin with the same letter, in either
// case: a key chooses the first item whose word begins with it, so a later item with the
// same hot letter could never be chosen by it.
constexpr bool HotLettersAreDistinct(std::span<const std::string_view> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].empty()) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (UpperAscii(words[j].front()) == UpperAscii(words[i].front())) return false;
    }
  }
  return true;
}

// Waits on the menu bar: Alt+P opens the pull-down menu of `words`, Alt+E or Alt+X exits.
MenuOutcome MenuBarLoop(TextScreen& screen, Console& console, std::span<const std::string_view> words);

// The pull-down menu of `words` (each word's first letter is its hot letter) with the
// highlight in `highlight`, its items from `first_row` below the bar's heading at
// `bar_column`. Alt+S chooses the first item.
MenuOutcome PullDownMenu(TextScreen& screen, Console& console, std::span<const std::string_view> words,
                         DosColour highlight, Column bar_column, Row first_row);

}  // namespace quillmark
