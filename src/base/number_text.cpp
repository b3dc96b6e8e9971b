/*
 * Forms number texts in a caller's buffer, with string versions that go through a local one.
 */
#include "base/number_text.h"

#include <charconv>

namespace quillmark {

char* PutShortNumberText(long long value, char* at) {
  // Through unsigned, so the most negative value has digits too.
  const auto magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                   : static_cast<unsigned long long>(value);
  *at++ = value < 0 ? '-' : ' ';
  // The sign place is already written and the trailing blank needs a byte, so the digits may use
  // 20 of the 22.
  return std::to_chars(at, at + kMostNumberTextBytes - 2, magnitude).ptr;
}

char* PutNumberText(long long value, char* at) {
  char* end = PutShortNumberText(value, at);
  *end++ = ' ';
  return end;
}

std::string ShortNumberText(long long value) {
  char buffer[kMostNumberTextBytes];
  return std::string(buffer, PutShortNumberText(value, buffer));
}

std::string NumberText(long long value) {
  char buffer[kMostNumberTextBytes];
  return std::string(buffer, PutNumberText(value, buffer));
}

std::string DigitsInGroups(unsigned long long value) {
  std::string digits = std::to_string(value);
  // Works from the right, so a comma never shifts a position still to come: 1234567 gets one at 4,
  // then at 1.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

}  // namespace quillmark
