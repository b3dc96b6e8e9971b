#include "terminal/line_drawing.h"

#include <array>
#include <utility>

namespace quillmark {

std::optional<char> LineDrawingSymbolOf(char32_t character) {
  static constexpr std::array<std::pair<char32_t, char>, 21> kSymbols = {{
      {0x2500, 'q'}, {0x2550, 'q'}, {0x2502, 'x'}, {0x2551, 'x'},  // lines
      {0x250C, 'l'}, {0x2510, 'k'}, {0x2514, 'm'}, {0x2518, 'j'},  // corners
      {0x251C, 't'}, {0x2524, 'u'}, {0x252C, 'w'}, {0x2534, 'v'}, {0x253C, 'n'},  // tees, cross
      {0x2591, 'a'}, {0x2592, 'a'}, {0x2593, 'a'}, {0x2588, '0'},  // shades, block
      {0x00B0, 'f'}, {0x00B1, 'g'}, {0x2264, 'y'}, {0x2265, 'z'},
  }};
  // U+2552 to U+256C: the double and mixed corners, tees and crosses, three of each shape.
  if (character >= 0x2552 && character <= 0x256C) return "lkmjtuwvn"[(character - 0x2552) / 3];
  for (const auto& [shown, symbol] : kSymbols) {
    if (shown == character) return symbol;
  }
  return std::nullopt;
}

}  // namespace quillmark
