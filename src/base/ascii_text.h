#pragma once
// Letters, digits, case and blanks the DOS way: only the ASCII letters are letters and
// change case, only 0 to 9 are digits, every other byte stays, and a blank is the space alone.
#include <string>
#include <string_view>

namespace quillmark {

constexpr bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

constexpr char UpperAscii(char c) { return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char LowerAscii(char c) { return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Upper-cases the letters a to z only.
inline std::string UpperCasedAscii(std::string text) {
  for (char& c : text) c = UpperAscii(c);
  return text;
}

// Lower-cases the letters A to Z only.
inline std::string LowerCasedAscii(std::string text) {
  for (char& c : text) c = LowerAscii(c);
  return text;
}

// The text without the spaces before and after it.
constexpr std::string_view TrimmedBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace quillmark
