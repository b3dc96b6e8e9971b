#include "base/number_text.h"

#include <array>
#include <charconv>
#include <limits>

namespace quillmark {

namespace {
// Room for the sign place, the digits of any long long and, last, a trailing blank.
using NumberBuffer = std::array<char, 1 + std::numeric_limits<unsigned long long>::digits10 + 1 + 1>;

// Writes the short number text at the start of `buffer`, leaving its last place free;
// returns where the text ends.
char* PutShortNumberText(NumberBuffer& buffer, long long value) {
  // Through unsigned, so the most negative value has digits too.
  const auto magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                   : static_cast<unsigned long long>(value);
  buffer[0] = value < 0 ? '-' : ' ';
  return std::to_chars(buffer.data() + 1, buffer.data() + buffer.size() - 1, magnitude).ptr;
}
}  // namespace

void AppendShortNumberText(std::string& text, long long value) {
  NumberBuffer buffer;
  text.append(buffer.data(), PutShortNumberText(buffer, value));
}

std::string ShortNumberText(long long value) {
  NumberBuffer buffer;
  return std::string(buffer.data(), PutShortNumberText(buffer, value));
}

std::string NumberText(long long value) {
  NumberBuffer buffer;
  char* end = PutShortNumberText(buffer, value);
  *end++ = ' ';
  return std::string(buffer.data(), end);
}

}  // namespace quillmark
