#pragma once
// Turns the bytes a terminal sends into DOS keys. A pure function, so it is tested with
// tables of byte strings.
#include <cstddef>
#include <optional>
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

// How the terminal sends characters past ASCII: as UTF-8, or one byte each (a locale whose
// character set is not UTF-8), where a byte with the eighth bit set is Alt and the key.
enum class InputEncoding { kUtf8, kEightBit };

// Decodes the first key of `bytes` (not empty). With `more_may_follow` false the bytes are
// all there is for now, so a lone ESC is the Esc key.
// Every result but kNeedMore consumes at least one byte and at most all of them; with
// `more_may_follow` false the result is never kNeedMore.
// Mouse reports (X10, SGR and urxvt forms) are read whole and ignored: the program asks for
// none, but a terminal left in a mouse mode by another program sends them anyway.
// xterm's default Alt sets the eighth bit of the letter, which arrives in UTF-8 as U+00E1 to
// U+00FA: those are Alt and the letter 0x80 below (no text is typed into this program).
DecodedKey DecodeKey(std::string_view bytes, bool more_may_follow,
                     InputEncoding encoding = InputEncoding::kUtf8);

// The letter, a to z, of an Alt+letter key; nothing for any other key.
std::optional<char> AltLetter(DosKey key);

}  // namespace quillmark
