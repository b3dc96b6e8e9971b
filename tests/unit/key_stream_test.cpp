// Terminal input decoded as it arrives, however the reads split it, and the Esc delay
// measured on a clock the test moves.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/key_decoder.h"
#include "base/key_stream.h"
#include "table_case.h"

namespace quillmark {
namespace {

using std::chrono::milliseconds;
constexpr milliseconds kDelay{300};

// A clock the test moves by hand.
struct TestClock {
  KeyStream::Clock::time_point now{};
  KeyStream::Clock::time_point Advance(milliseconds by) { return now += by; }
};

// Feeds the chunks one read at a time, taking the keys after each as the terminal does,
// and the rest once nothing more has come for the Esc delay.
std::vector<DosKey> KeysOf(const std::vector<std::string>& chunks) {
  KeyStream stream(kDelay);
  TestClock clock;
  std::vector<DosKey> keys;
  for (const std::string& chunk : chunks) {
    stream.Append(chunk, clock.Advance(milliseconds(1)));
    while (auto key = stream.Next(clock.now)) keys.push_back(*key);
  }
  clock.Advance(kDelay);
  while (auto key = stream.Next(clock.now)) keys.push_back(*key);
  return keys;
}

TEST(KeyStream, SequencesSplitAcrossReadsGiveTheSameKeys) {
  const std::string bytes = "a\x1b[A\x1bx\xC3\xBC\x1b[18;5~\x1b" "0\x1b[<0;10;5M\x1b[M !!\xC3\xB0\r";
  const std::vector<DosKey> whole = KeysOf({bytes});
  EXPECT_EQ(whole, (std::vector<DosKey>{OrdinaryKey('a'), keys::kUp, keys::kAltX, OrdinaryKey(static_cast<char>(129)),
                                        keys::kCtrlF7, keys::kF10, keys::kAltP, keys::kEnter}));
  for (std::size_t split = 1; split < bytes.size(); ++split) {
    SCOPED_TRACE(split);
    EXPECT_EQ(KeysOf({bytes.substr(0, split), bytes.substr(split)}), whole);
  }
}

// What follows an Esc is read with it only when it comes within the delay.
TEST(KeyStream, EscDelayDecidesWhatFollowsEsc) {
  // The bytes of the second read (empty: none comes) and how long after the Esc they come;
  // the keys.
  const testing::Case<std::tuple<std::string, milliseconds>, std::vector<DosKey>> cases[] = {
      {{"", milliseconds(0)}, {keys::kEscape}, "a lone Esc"},
      {{"x", kDelay - milliseconds(1)}, {keys::kAltX}, "a letter inside the delay is Alt"},
      {{"x", kDelay}, {keys::kEscape, OrdinaryKey('x')}, "a letter after the delay is itself"},
      {{"0", milliseconds(50)}, {keys::kF10}, "0 inside the delay is F10"},
      {{"0", kDelay + milliseconds(5)}, {keys::kEscape, OrdinaryKey('0')}, "0 after the delay is itself"},
      {{"[B", milliseconds(10)}, {keys::kDown}, "the rest of a sequence inside the delay"},
  };
  testing::ForEachNamedCase(cases, [](const std::string& then, milliseconds after, const std::vector<DosKey>& expected) {
    KeyStream stream(kDelay);
    TestClock clock;
    std::vector<DosKey> keys;
    stream.Append("\x1b", clock.now);
    ASSERT_EQ(stream.SettlesAt(), clock.now + kDelay);
    // Before the delay has passed, the Esc waits.
    EXPECT_EQ(stream.Next(clock.now + kDelay - milliseconds(1)), std::nullopt);
    clock.Advance(after);
    if (!then.empty()) {
      // The terminal looks at the time before it reads: a delay already passed gives Esc.
      if (auto key = stream.Next(clock.now)) keys.push_back(*key);
      stream.Append(then, clock.now);
    }
    while (auto key = stream.Next(clock.now)) keys.push_back(*key);
    clock.Advance(kDelay);
    while (auto key = stream.Next(clock.now)) keys.push_back(*key);
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(stream.SettlesAt(), std::nullopt);
  });
}

TEST(KeyStream, DelayCountsFromTheLastReadAndZeroTakesEscAtOnce) {
  KeyStream stream(kDelay);
  TestClock clock;
  stream.Append("\x1b[1;", clock.now);
  stream.Append("5", clock.Advance(milliseconds(200)));
  EXPECT_EQ(stream.SettlesAt(), clock.now + kDelay);
  EXPECT_EQ(stream.Next(clock.Advance(milliseconds(200))), std::nullopt);
  stream.Append("A", clock.Advance(milliseconds(50)));
  EXPECT_EQ(stream.Next(clock.now), ExtendedKey(141));

  KeyStream at_once(milliseconds(0));
  at_once.Append("\x1b", clock.now);
  EXPECT_EQ(at_once.Next(clock.now), keys::kEscape);
}

// A paste of ESC [ and a flood of digits is dropped whole, keeps no more than one
// sequence's bytes, and the keys after it are read.
TEST(KeyStream, OverlongSequenceIsDroppedToItsEnd) {
  KeyStream stream(kDelay);
  TestClock clock;
  stream.Append("\x1b[", clock.now);
  const std::string digits(256, '7');
  for (int read = 0; read < 4096; ++read) {
    stream.Append(digits, clock.now);
    EXPECT_EQ(stream.Next(clock.now), std::nullopt);
    ASSERT_LE(stream.PendingBytes(), kLongestKeySequence);
  }
  stream.Append(";5~x\x1b[B", clock.now);
  EXPECT_EQ(stream.Next(clock.now), OrdinaryKey('x'));
  EXPECT_EQ(stream.Next(clock.now), keys::kDown);
  EXPECT_EQ(stream.Next(clock.now), std::nullopt);
  EXPECT_EQ(stream.SettlesAt(), std::nullopt);

  // A byte that no sequence holds ends the dropping and is read itself.
  EXPECT_EQ(KeysOf({"\x1b[" + std::string(100, '1'), "\r"}), std::vector<DosKey>{keys::kEnter});
}

// Where the locale is not UTF-8, a byte with the eighth bit is Alt at once.
TEST(KeyStream, EightBitInputTakesEachHighByteAsAlt) {
  KeyStream stream(kDelay, InputEncoding::kEightBit);
  TestClock clock;
  stream.Append("\xF0\xF8", clock.now);
  EXPECT_EQ(stream.Next(clock.now), keys::kAltP);
  EXPECT_EQ(stream.Next(clock.now), keys::kAltX);
  EXPECT_EQ(stream.SettlesAt(), std::nullopt);
}

}  // namespace
}  // namespace quillmark
