#pragma once
// The line-drawing set of terminals (the VT100's special graphics, terminfo's `acsc`): where
// the locale is not UTF-8, the screen's box and shade characters go out through it.
#include <optional>

namespace quillmark {

// The VT100 line-drawing symbol (as `acsc` names it: 'q' the horizontal line, 'l' the
// top-left corner, 'a' the checker board...) that shows the Unicode character, or nothing.
// Double and mixed box lines take the single line of the same shape.
std::optional<char> LineDrawingSymbolOf(char32_t character);

}  // namespace quillmark
