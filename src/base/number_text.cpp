#include "base/number_text.h"

#include <charconv>

namespace quillmark {

char* PutShortNumberText(long long value, char* at) {
  // Through unsigned, so the most negative value has digits too.
  const auto magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                   : static_cast<unsigned long long>(value);
  *at++ = value < 0 ? '-' : ' ';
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

}  // namespace quillmark
