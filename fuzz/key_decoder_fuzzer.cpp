// The key decoder over any bytes a terminal (or a paste) can send: every result consumes
// at least one byte and no more than there are, and the same bytes decode to the same keys
// however the reads split them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

// Reads of the given lengths, keys taken after each, the rest once nothing more comes.
std::vector<DosKey> KeysOf(std::string_view bytes, const std::vector<std::size_t>& read_lengths) {
  KeyStream stream;
  std::vector<DosKey> keys;
  std::size_t at = 0;
  for (const std::size_t length : read_lengths) {
    stream.Append(bytes.substr(at, length));
    at += length;
    while (auto key = stream.Next(true)) keys.push_back(*key);
    Require(stream.PendingBytes() <= quillmark::kLongestKeySequence);
  }
  while (auto key = stream.Next(false)) keys.push_back(*key);
  Require(stream.PendingBytes() == 0);
  return keys;
}

}  // namespace

// The first byte picks how the rest is cut into reads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned seed = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckConsumedCounts(bytes);

  const std::vector<DosKey> whole = KeysOf(bytes, {bytes.size()});
  std::vector<std::size_t> one_at_a_time(bytes.size(), 1);
  Require(KeysOf(bytes, one_at_a_time) == whole);
  std::vector<std::size_t> cut;
  for (std::size_t at = 0, step = 0; at < bytes.size(); ++step) {
    const std::size_t length = std::min<std::size_t>(bytes.size() - at, 1 + (seed * (step + 1)) % 7);
    cut.push_back(length);
    at += length;
  }
  Require(KeysOf(bytes, cut) == whole);
  return 0;
}
