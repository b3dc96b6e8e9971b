#pragma once
// Turns the bytes a terminal sends into DOS keys. A pure function, so it is tested with
// tables of byte strings.
#include <cstddef>
#include <string_view>

#include "base/dos_key.h"

namespace quillmark {

struct DecodedKey {
  enum class Status {
    kKey,       // key holds a DOS key made of the first `consumed` bytes
    kNeedMore,  // the bytes may be the start of a longer sequence: wait briefly for more
    kIgnored,   // the first `consumed` bytes mean no DOS key (an unknown sequence)
    kOverlong,  // the first `consumed` bytes begin a sequence longer than any terminal
                // sends: they are dropped, and so is the rest of that sequence
  };
  Status status = Status::kIgnored;
  DosKey key;
  std::size_t consumed = 0;
};

// No terminal sends a key sequence this long; a longer one is a paste or noise.
inline constexpr std::size_t kLongestKeySequence = 32;

// Decodes the first key of `bytes` (not empty). With `more_may_follow` false the bytes are
// all there is for now, so a lone ESC is the Esc key.
// Every result but kNeedMore consumes at least one byte and at most all of them; with
// `more_may_follow` false the result is never kNeedMore.
DecodedKey DecodeKey(std::string_view bytes, bool more_may_follow);

}  // namespace quillmark
