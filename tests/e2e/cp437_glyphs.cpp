/*
 * Splits a table of sixteen UTF-8 rows into one flat list on first use, then answers each lookup
 * by plain index.
 */
#include "cp437_glyphs.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "captured_screen.h"

namespace quillmark::e2e {

namespace {

// Sixteen bytes a row, 0x00 to 0xFF; the last one is the no-break space U+00A0.
constexpr std::array<std::string_view, 16> kRows = {
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",
    "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",
    " !\"#$%&'()*+,-./",
    "0123456789:;<=>?",
    "@ABCDEFGHIJKLMNO",
    "PQRSTUVWXYZ[\\]^_",
    "`abcdefghijklmno",
    "pqrstuvwxyz{|}~⌂",
    "ÇüéâäàåçêëèïîìÄÅ",
    "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",
    "áíóúñÑªº¿⌐¬½¼¡«»",
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",
    "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",
    "αßΓπΣσµτΦΘΩδ∞φε∩",
    "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\xC2\xA0",
};

std::vector<std::string> AllGlyphs() {
  std::vector<std::string> glyphs;
  for (std::string_view row : kRows) {
    const std::vector<std::string> cells = SplitGlyphs(row);
    // A glyph too many or too few would shift all later bytes, so the count is checked per row.
    if (cells.size() != 16) throw std::logic_error("a row of the code page 437 table is not 16 glyphs");
    glyphs.insert(glyphs.end(), cells.begin(), cells.end());
  }
  return glyphs;
}

}  // namespace

const std::string& Cp437Glyph(std::uint8_t byte) {
  // Built once and kept until exit, so returned references stay valid.
  static const std::vector<std::string> glyphs = AllGlyphs();
  // 0xC4 is 196, row 12, cell 4: "─"; 256 entries cover every byte.
  return glyphs[byte];
}

}  // namespace quillmark::e2e
