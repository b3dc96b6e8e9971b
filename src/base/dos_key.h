#pragma once
// A key as the DOS keyboard gave it: an ordinary key is its character; an extended key is
// character 0 and the key's scan code.
#include <cstdint>
#include <iosfwd>

#include "base/ascii_text.h"

namespace quillmark {

class DosKey {
 public:
  // No key at all (what a prompt holds before its answer comes).
  constexpr DosKey() = default;
  static constexpr DosKey Ordinary(char character) { return DosKey(static_cast<std::uint8_t>(character), 0); }
  static constexpr DosKey Extended(int scan_code) { return DosKey(0, static_cast<std::uint8_t>(scan_code)); }

  constexpr bool IsExtended() const { return character_ == 0 && scan_code_ != 0; }
  // The character of an ordinary key; 0 for an extended key.
  constexpr std::uint8_t Character() const { return character_; }
  // The scan code of an extended key; 0 for an ordinary key.
  constexpr std::uint8_t ScanCode() const { return scan_code_; }

  // Upper-cases the letters a to z only, as the program compares keys. An extended key's
  // scan code is upper-cased as a character too, so Ctrl+F7 (0, 100 = 'd') becomes F10
  // (0, 68 = 'D'): the view's "F10 or Ctrl+F7" comes from that.
  constexpr DosKey UpperCased() const { return DosKey(UpperCasedByte(character_), UpperCasedByte(scan_code_)); }

  friend constexpr bool operator==(DosKey, DosKey) = default;

 private:
  constexpr DosKey(std::uint8_t character, std::uint8_t scan_code) : character_(character), scan_code_(scan_code) {}
  static constexpr std::uint8_t UpperCasedByte(std::uint8_t c) {
    return static_cast<std::uint8_t>(UpperAscii(static_cast<char>(c)));
  }

  std::uint8_t character_ = 0;
  std::uint8_t scan_code_ = 0;
};

constexpr DosKey OrdinaryKey(char character) { return DosKey::Ordinary(character); }
constexpr DosKey ExtendedKey(int scan_code) { return DosKey::Extended(scan_code); }
constexpr DosKey UpperCased(DosKey key) { return key.UpperCased(); }

// For test messages: 'a', 13, or 0/68.
std::ostream& operator<<(std::ostream& out, DosKey key);

// The keys the program acts on, by name.
namespace keys {
inline constexpr DosKey kCtrlF = OrdinaryKey(6);
inline constexpr DosKey kCtrlG = OrdinaryKey(7);
inline constexpr DosKey kBackspace = OrdinaryKey(8);
inline constexpr DosKey kTab = OrdinaryKey(9);
inline constexpr DosKey kEnter = OrdinaryKey(13);
inline constexpr DosKey kEscape = OrdinaryKey(27);

inline constexpr DosKey kHome = ExtendedKey(71);
inline constexpr DosKey kUp = ExtendedKey(72);
inline constexpr DosKey kPageUp = ExtendedKey(73);
inline constexpr DosKey kLeft = ExtendedKey(75);
inline constexpr DosKey kRight = ExtendedKey(77);
inline constexpr DosKey kEnd = ExtendedKey(79);
inline constexpr DosKey kDown = ExtendedKey(80);
inline constexpr DosKey kPageDown = ExtendedKey(81);
inline constexpr DosKey kInsert = ExtendedKey(82);
inline constexpr DosKey kDelete = ExtendedKey(83);
inline constexpr DosKey kF1 = ExtendedKey(59);
inline constexpr DosKey kF3 = ExtendedKey(61);
inline constexpr DosKey kF10 = ExtendedKey(68);
inline constexpr DosKey kCtrlF7 = ExtendedKey(100);
inline constexpr DosKey kAltE = ExtendedKey(18);
inline constexpr DosKey kAltP = ExtendedKey(25);
inline constexpr DosKey kAltS = ExtendedKey(31);
inline constexpr DosKey kAltX = ExtendedKey(45);
}  // namespace keys

}  // namespace quillmark
