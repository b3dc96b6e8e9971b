/*
 * Reads a delay in milliseconds from text, falling back to the default for a sign, a blank or any
 * other non-digit.
 */
#include "base/escape_delay.h"

namespace quillmark {

std::chrono::milliseconds EscapeDelayFrom(const char* value) {
  if (value == nullptr || *value == '\0') return kDefaultEscapeDelay;
  long long milliseconds = 0;
  for (const char* c = value; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return kDefaultEscapeDelay;
    milliseconds = milliseconds * 10 + (*c - '0');
    // Tested after each digit, so a long number cannot overflow; 10000 itself is accepted.
    if (milliseconds > kLongestEscapeDelay.count()) return kDefaultEscapeDelay;
  }
  return std::chrono::milliseconds(milliseconds);
}

}  // namespace quillmark
