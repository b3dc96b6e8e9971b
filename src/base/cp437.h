#pragma once
// The glyphs of code page 437, the PC character set that the screen cells hold.
#include <cstdint>

namespace quillmark {

// The Unicode character showing the glyph of a code page 437 byte (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t byte);
// The code page 437 byte of a Unicode character, or -1 when the page has no such glyph.
int UnicodeToCp437(char32_t character);

}  // namespace quillmark
