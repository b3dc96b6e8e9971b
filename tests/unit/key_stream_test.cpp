// Terminal input decoded as it arrives, however the reads split it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_decoder.h"
#include "base/key_stream.h"

namespace quillmark {
namespace {

// Feeds the chunks one read at a time, taking the keys after each as the terminal does,
// and the rest once nothing more comes.
std::vector<DosKey> KeysOf(const std::vector<std::string>& chunks) {
  KeyStream stream;
  std::vector<DosKey> keys;
  for (const std::string& chunk : chunks) {
    stream.Append(chunk);
    while (auto key = stream.Next(true)) keys.push_back(*key);
  }
  while (auto key = stream.Next(false)) keys.push_back(*key);
  return keys;
}

TEST(KeyStream, SequencesSplitAcrossReadsGiveTheSameKeys) {
  const std::string bytes = "a\x1b[A\x1bx\xC3\xA9\x1b[18;5~\x1b" "0\r";
  const std::vector<DosKey> whole = KeysOf({bytes});
  EXPECT_EQ(whole, (std::vector<DosKey>{OrdinaryKey('a'), keys::kUp, keys::kAltX, OrdinaryKey(static_cast<char>(130)),
                                        keys::kCtrlF7, keys::kF10, keys::kEnter}));
  for (std::size_t split = 1; split < bytes.size(); ++split) {
    SCOPED_TRACE(split);
    EXPECT_EQ(KeysOf({bytes.substr(0, split), bytes.substr(split)}), whole);
  }
}

TEST(KeyStream, LoneEscWaitsUntilNothingMoreComes) {
  KeyStream stream;
  stream.Append("\x1b");
  EXPECT_EQ(stream.Next(true), std::nullopt);
  EXPECT_TRUE(stream.WaitsForMore());
  EXPECT_EQ(stream.Next(false), keys::kEscape);
  EXPECT_FALSE(stream.WaitsForMore());
}

// A paste of ESC [ and a flood of digits is dropped whole, keeps no more than one
// sequence's bytes, and the keys after it are read.
TEST(KeyStream, OverlongSequenceIsDroppedToItsEnd) {
  KeyStream stream;
  stream.Append("\x1b[");
  const std::string digits(256, '7');
  for (int read = 0; read < 4096; ++read) {
    stream.Append(digits);
    EXPECT_EQ(stream.Next(true), std::nullopt);
    ASSERT_LE(stream.PendingBytes(), kLongestKeySequence);
  }
  stream.Append(";5~x\x1b[B");
  EXPECT_EQ(stream.Next(true), OrdinaryKey('x'));
  EXPECT_EQ(stream.Next(true), keys::kDown);
  EXPECT_EQ(stream.Next(true), std::nullopt);
  EXPECT_FALSE(stream.WaitsForMore());

  // A byte that no sequence holds ends the dropping and is read itself.
  EXPECT_EQ(KeysOf({"\x1b[" + std::string(100, '1'), "\r"}), std::vector<DosKey>{keys::kEnter});
}

}  // namespace
}  // namespace quillmark
