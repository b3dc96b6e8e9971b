#pragma once
// Tests on eight bytes at once, for the loops that copy texts: most texts of a board are
// plain ASCII, and a word at a time is eight times fewer tests than a byte at a time.
#include <cstdint>
#include <cstring>

namespace quillmark {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
inline constexpr std::uint64_t kEveryHighBit = 0x8080808080808080ULL;

// Whether one of the eight bytes of `word` is 0.
constexpr bool HasZeroByte(std::uint64_t word) { return ((word - kEveryByte) & ~word & kEveryHighBit) != 0; }
// Whether one of them is `byte`.
constexpr bool HasByte(std::uint64_t word, unsigned char byte) { return HasZeroByte(word ^ (kEveryByte * byte)); }
// Whether one of them is below `bound` (at most 128).
constexpr bool HasByteBelow(std::uint64_t word, unsigned char bound) {
  return ((word - kEveryByte * bound) & ~word & kEveryHighBit) != 0;
}
// Whether all eight are printable ASCII, 32 to 126.
constexpr bool IsPrintableAscii(std::uint64_t word) {
  return (word & kEveryHighBit) == 0 && !HasByteBelow(word, 32) && !HasByte(word, 127);
}

inline std::uint64_t WordAt(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

}  // namespace quillmark
