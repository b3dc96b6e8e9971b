#pragma once
// A key as the DOS keyboard gave it: one character for an ordinary key, or two (NUL and
// the scan code) for an extended key.
#include <string>

namespace quillmark {

using DosKey = std::string;

inline DosKey OrdinaryKey(char c) { return DosKey(1, c); }
inline DosKey ExtendedKey(int scan_code) {
  return DosKey{'\0', static_cast<char>(scan_code)};
}
inline bool IsExtended(const DosKey& key) { return key.size() == 2 && key[0] == '\0'; }

// Upper-cases the letters a to z only, as the program compares keys. An extended key is
// upper-cased too, so Ctrl+F7 (NUL, 100 = 'd') becomes F10 (NUL, 68 = 'D').
inline DosKey UpperCased(DosKey key) {
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

namespace scan {
inline constexpr int kF10 = 68;
inline constexpr int kCtrlF7 = 100;
inline constexpr int kUp = 72;
inline constexpr int kDown = 80;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kHome = 71;
inline constexpr int kEnd = 79;
inline constexpr int kPageUp = 73;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
inline constexpr int kAltP = 25;
inline constexpr int kAltE = 18;
inline constexpr int kAltX = 45;
inline constexpr int kAltS = 31;
}  // namespace scan

inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;

}  // namespace quillmark
