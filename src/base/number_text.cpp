#include "base/number_text.h"

namespace quillmark {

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
