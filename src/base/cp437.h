#pragma once
// The glyphs of code page 437, the PC character set that the screen cells hold.
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmark {

// The Unicode character showing the glyph of a code page 437 byte (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t byte);
// The code page 437 byte of a Unicode character, or -1 when the page has no such glyph.
int UnicodeToCp437(char32_t character);
// Code page 437 bytes as UTF-8 text, every byte as its glyph (text for other programs:
// exports, never the terminal, which draws the cells itself).
std::string Cp437ToUtf8(std::string_view bytes);
void AppendCp437AsUtf8(std::string& text, std::string_view bytes);

}  // namespace quillmark
