#pragma once
// How the reports write numbers: a place for the sign (a blank or "-"), then the digits.
#include <cstddef>
#include <string>

namespace quillmark {

// The most bytes a number text of a long long takes: the sign place, 20 digits, a blank.
inline constexpr std::size_t kMostNumberTextBytes = 22;

// A blank (or "-"), the digits, a blank: 1234 gives " 1234 ".
std::string NumberText(long long value);
// The number text without its trailing blank: " 1234".
std::string ShortNumberText(long long value);

// The digits in groups of three for a sentence: 1000000 gives "1,000,000".
std::string DigitsInGroups(unsigned long long value);

// The same texts written at `at`, for output formed in place; each returns where it ended.
char* PutNumberText(long long value, char* at);
char* PutShortNumberText(long long value, char* at);

}  // namespace quillmark
