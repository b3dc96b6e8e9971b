#pragma once
// How the reports write numbers: a place for the sign (a blank or "-"), then the digits.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

namespace digits {
// "00" to "99": two digits a step, so a number of n digits takes n / 2 divisions.
inline constexpr std::array<char, 200> kPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

constexpr int CountOf(std::uint64_t value) {
  int count = 1;
  for (;;) {
    if (value < 10) return count;
    if (value < 100) return count + 1;
    if (value < 1000) return count + 2;
    if (value < 10000) return count + 3;
    value /= 10000;
    count += 4;
  }
}

// The digits of a 32-bit value from its bit width: each entry adds to the value so that
// the powers of ten carry into the upper half, which is then the count.
inline constexpr std::array<std::uint64_t, 32> kCountByWidth = [] {
  std::array<std::uint64_t, 32> table{};
  for (int width = 1; width <= 32; ++width) {
    const std::uint64_t smallest = width == 1 ? 0 : 1ULL << (width - 1);  // values of this bit width
    const int digits = CountOf(smallest == 0 ? 1 : smallest);
    std::uint64_t power = 1;  // the first power of ten with more digits
    for (int i = 0; i < digits; ++i) power *= 10;
    table[static_cast<std::size_t>(width - 1)] =
        (static_cast<std::uint64_t>(digits) << 32) + (digits < 10 ? (1ULL << 32) - power : 0);
  }
  return table;
}();
inline int CountOf32(std::uint32_t value) {
  const int width = 32 - std::countl_zero(value | 1);
  return static_cast<int>((value + kCountByWidth[static_cast<std::size_t>(width - 1)]) >> 32);
}

// The digits of `value` written backwards from `end`. A stored field is 16 or 32 bits,
// where 32-bit division is the cheaper one.
template <typename Unsigned>
inline void PutBackwards(Unsigned value, char* end) {
  while (value >= 100) {
    const auto pair = static_cast<unsigned>(value % 100);
    value /= 100;
    end -= 2;
    std::memcpy(end, kPairs.data() + 2 * pair, 2);
  }
  if (value >= 10) {
    std::memcpy(end - 2, kPairs.data() + 2 * value, 2);
  } else {
    end[-1] = static_cast<char>('0' + value);
  }
}
}  // namespace digits

// The digits alone, as std::to_chars writes them: 1234 gives "1234".
inline char* PutDigits(std::uint64_t value, char* at) {
  if (value <= UINT32_MAX) {
    char* const end = at + digits::CountOf32(static_cast<std::uint32_t>(value));
    digits::PutBackwards(static_cast<std::uint32_t>(value), end);
    return end;
  }
  char* const end = at + digits::CountOf(value);
  digits::PutBackwards(value, end);
  return end;
}

// The same texts written at `at`, for output formed in place; each returns where it ended.
inline char* PutShortNumberText(long long value, char* at) {
  // Through unsigned, so the most negative value has digits too.
  const auto magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                   : static_cast<unsigned long long>(value);
  *at++ = value < 0 ? '-' : ' ';
  return PutDigits(magnitude, at);
}
inline char* PutNumberText(long long value, char* at) {
  char* end = PutShortNumberText(value, at);
  *end++ = ' ';
  return end;
}

}  // namespace quillmark
