#pragma once
// How the reports write numbers: a place for the sign (a blank or "-"), then the digits.
#include <string>

namespace quillmark {

// A blank (or "-"), the digits, a blank: 1234 gives " 1234 ".
std::string NumberText(long long value);
// The number text without its trailing blank: " 1234".
std::string ShortNumberText(long long value);
// Appends the short number text to `text`, for texts that join numbers to words.
void AppendShortNumberText(std::string& text, long long value);

}  // namespace quillmark
