// The key decoder over any bytes a terminal (or a paste) can send: every result consumes
// at least one byte and no more than there are, the same bytes decode to the same keys
// however the reads split them (in UTF-8 and in eight-bit input), and mouse reports around
// them change none of their keys.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/key_decoder.h"
#include "base/key_stream.h"

namespace {

using quillmark::DecodedKey;
using quillmark::DosKey;
using quillmark::KeyStream;

void Require(bool holds) {
  if (!holds) std::abort();
}

// Every first key of every suffix, with and without more to come.
void CheckConsumedCounts(std::string_view bytes) {
  for (std::size_t start = 0; start < bytes.size(); ++start) {
    const std::string_view rest = bytes.substr(start);
    for (const bool more_may_follow : {true, false}) {
      const DecodedKey decoded = quillmark::DecodeKey(rest, more_may_follow);
      if (decoded.status == DecodedKey::Status::kNeedMore) {
        Require(more_may_follow);
        continue;
      }
      Require(decoded.consumed >= 1 && decoded.consumed <= rest.size());
    }
  }
}

// Reads of the given lengths, each within the Esc delay of the one before, keys taken after
// each, the rest once the delay has passed with nothing more.
std::vector<DosKey> KeysOf(std::string_view bytes, const std::vector<std::size_t>& read_lengths,
                           quillmark::InputEncoding encoding) {
  constexpr std::chrono::milliseconds kDelay{100};
  KeyStream stream(kDelay, encoding);
  KeyStream::Clock::time_point now{};
  std::vector<DosKey> keys;
  std::size_t at = 0;
  for (const std::size_t length : read_lengths) {
    now += std::chrono::milliseconds(1);
    stream.Append(bytes.substr(at, length), now);
    at += length;
    while (auto key = stream.Next(now)) keys.push_back(*key);
    Require(stream.PendingBytes() <= quillmark::kLongestKeySequence);
    Require(stream.SettlesAt().has_value() == (stream.PendingBytes() > 0));
  }
  now += kDelay;
  while (auto key = stream.Next(now)) keys.push_back(*key);
  Require(stream.PendingBytes() == 0);
  return keys;
}

// Mouse reports around the bytes are dropped whole: the keys are the bytes' own keys.
void CheckMouseReportsAreDropped(std::string_view bytes, const std::vector<DosKey>& keys, unsigned seed) {
  // Bytes without an ESC, so that no report is read as the tail of a sequence of theirs.
  if (bytes.find('\x1b') != std::string_view::npos) return;
  const char button = static_cast<char>(' ' + seed % 64);
  const std::string reports[] = {std::string("\x1b[M") + button + "!!", "\x1b[<" + std::to_string(seed) + ";10;5M",
                                 "\x1b[<0;" + std::to_string(seed) + ";5m", "\x1b[32;" + std::to_string(seed) + ";5M"};
  for (const std::string& report : reports) {
    const std::string wrapped = report + std::string(bytes) + report;
    Require(KeysOf(wrapped, {wrapped.size()}, quillmark::InputEncoding::kUtf8) == keys);
  }
}

}  // namespace

// The first byte picks how the rest is cut into reads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned seed = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckConsumedCounts(bytes);

  for (const auto encoding : {quillmark::InputEncoding::kUtf8, quillmark::InputEncoding::kEightBit}) {
    const std::vector<DosKey> whole = KeysOf(bytes, {bytes.size()}, encoding);
    std::vector<std::size_t> one_at_a_time(bytes.size(), 1);
    Require(KeysOf(bytes, one_at_a_time, encoding) == whole);
    std::vector<std::size_t> cut;
    for (std::size_t at = 0, step = 0; at < bytes.size(); ++step) {
      const std::size_t length = std::min<std::size_t>(bytes.size() - at, 1 + (seed * (step + 1)) % 7);
      cut.push_back(length);
      at += length;
    }
    Require(KeysOf(bytes, cut, encoding) == whole);
    if (encoding == quillmark::InputEncoding::kUtf8) CheckMouseReportsAreDropped(bytes, whole, seed);
  }
  return 0;
}
