#pragma once
// The glyphs of code page 437 as the tests expect them, written out here on their own
// rather than taken from the program, so that a wrong entry in the program's table shows.
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmark::e2e {

// The UTF-8 glyph of a code page 437 byte: the graphic characters for 1 to 31 and 127,
// box lines, shades, letters and signs above; 0 shows as a blank.
const std::string& Cp437Glyph(std::uint8_t byte);

}  // namespace quillmark::e2e
