#pragma once
// A box that asks for one short text, in the colours of the file notice: the question on its
// first inner row, black on grey, what is typed after it in red, and below them a line for
// what the program answers. The box (frame in columns 14 to 66, rows 10 to 14) stands inside
// the report view's box, and the screen under it comes back when it goes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "screen/console.h"
#include "screen/covered_screen.h"
#include "screen/text_screen.h"

namespace quillmark {

class EntryBox {
 public:
  // The character a key types into the box, or nothing for a key that types none.
  using TypedCharacter = std::optional<char> (*)(DosKey key);

  // Draws the box over the screen with `question`; at most `most_characters` can be typed.
  EntryBox(TextScreen& screen, std::string_view question, std::size_t most_characters, std::string typed = {});

  // Takes keys until Enter, which gives the text typed (it stays in the box), or Esc, which
  // gives nothing. Backspace takes back the last character; the keys that type nothing, and
  // characters past the room, are passed over.
  std::optional<std::string> Ask(Console& console, TypedCharacter typed_character);

  // Writes `line` centred on the answer row, in place of what stood there.
  void Say(std::string_view line);

 private:
  void ShowTyped();

  TextScreen& screen_;
  CoveredScreen covered_;
  Column entry_column_;
  std::size_t most_characters_;
  std::string typed_;
};

// The keys of characters that show: printable ASCII and the code page 437 characters from
// 128 on. The letters U+00E1 to U+00FA (a with acute to u with acute), which the key decoder
// reads as Alt and a letter since xterm's default Alt sends those, are taken as the letters.
std::optional<char> TypedText(DosKey key);
// The keys 0 to 9 as their digits.
std::optional<char> TypedDigit(DosKey key);

}  // namespace quillmark
