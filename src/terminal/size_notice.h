#pragma once
// The notice a window too small for the screen (narrower than 80 columns or shorter than
// 24 rows) shows until it is made larger.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// Light grey on black, readable on every terminal.
inline constexpr std::uint8_t kSizeNoticeAttribute = 0x07;

// The notice's paragraphs for a terminal of `columns` by `rows`: the size needed, the
// size there is, and how to go on or leave.
std::vector<std::string> SizeNoticeParagraphs(int columns, int rows);

// `text` broken at blanks into lines of at most `width` characters; a word longer than a
// line is cut.
std::vector<std::string> WrappedToWidth(std::string_view text, int width);

}  // namespace quillmark
