// The lone-Esc delay from ESCDELAY's value.
#include <gtest/gtest.h>

#include "base/escape_delay.h"

namespace quillmark {
namespace {

TEST(EscapeDelay, MillisecondsFromTheVariableElseTheDefault) {
  using std::chrono::milliseconds;
  struct Case {
    const char* value;
    milliseconds delay;
  };
  const Case cases[] = {
      {nullptr, kDefaultEscapeDelay}, {"", kDefaultEscapeDelay},      {"0", milliseconds(0)},
      {"25", milliseconds(25)},       {"1000", milliseconds(1000)},   {"10000", milliseconds(10000)},
      {"10001", kDefaultEscapeDelay}, {"99999999999999999999", kDefaultEscapeDelay},
      {"-5", kDefaultEscapeDelay},    {"200ms", kDefaultEscapeDelay}, {" 200", kDefaultEscapeDelay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    EXPECT_EQ(EscapeDelayFrom(c.value), c.delay);
  }
}

}  // namespace
}  // namespace quillmark
