// The lone-Esc delay from ESCDELAY's value.
#include <gtest/gtest.h>

#include "base/escape_delay.h"
#include "test_support.h"

namespace quillmark {
namespace {

TEST(EscapeDelay, MillisecondsFromTheVariableElseTheDefault) {
  using std::chrono::milliseconds;
  // The whole text must be digits from 0 to 10000. Zero is a real value, not a request for the
  // default. Too large a number falls back to the default and is not cut to 10000, even when it
  // overflows 64 bits.
  const testing::Case<const char*, milliseconds> cases[] = {
      {nullptr, kDefaultEscapeDelay}, {"", kDefaultEscapeDelay},      {"0", milliseconds(0)},
      {"25", milliseconds(25)},       {"1000", milliseconds(1000)},   {"10000", milliseconds(10000)},
      {"10001", kDefaultEscapeDelay}, {"99999999999999999999", kDefaultEscapeDelay},
      {"-5", kDefaultEscapeDelay},    {"200ms", kDefaultEscapeDelay}, {" 200", kDefaultEscapeDelay},
  };
  testing::ForEachCase(cases, [](const char* value, milliseconds delay) { EXPECT_EQ(EscapeDelayFrom(value), delay); });
}

}  // namespace
}  // namespace quillmark
