#pragma once
// Decodes terminal input as it arrives: bytes are added as they are read and keys taken
// one at a time. Only an unfinished sequence is kept between reads, and never more than
// the longest sequence a terminal sends, so a paste of any size costs time in proportion
// to its length.
//
// Terminals send a whole escape sequence in one burst, so bytes that may begin a longer
// sequence (a lone ESC above all) wait for the rest until the Esc delay has passed since
// the last read; then they are taken as they are, and a lone ESC is the Esc key. The
// stream keeps no clock: the caller says what time it is.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/dos_key.h"
#include "base/escape_delay.h"
#include "base/key_decoder.h"

namespace quillmark {

class KeyStream {
 public:
  using Clock = std::chrono::steady_clock;

  explicit KeyStream(std::chrono::milliseconds escape_delay = kDefaultEscapeDelay,
                     InputEncoding encoding = InputEncoding::kUtf8)
      : escape_delay_(escape_delay), encoding_(encoding) {}

  // Bytes read at `now`.
  void Append(std::string_view bytes, Clock::time_point now);

  // The next key of the bytes so far, or nothing when they are used up or the bytes left
  // wait for the rest of a sequence until SettlesAt.
  std::optional<DosKey> Next(Clock::time_point now);

  // When the bytes left, the start of a sequence, are taken as they are unless more come;
  // nothing when no byte waits.
  std::optional<Clock::time_point> SettlesAt() const;

  std::size_t PendingBytes() const { return pending_.size() - start_; }

 private:
  std::optional<DosKey> Take(bool more_may_follow);

  std::chrono::milliseconds escape_delay_;
  InputEncoding encoding_;
  Clock::time_point last_read_{};
  std::string pending_;
  std::size_t start_ = 0;  // bytes of pending_ before it are decoded
  // The rest of an overlong control sequence is still coming: its parameter and
  // intermediate bytes and its final byte are dropped.
  bool dropping_sequence_ = false;
};

}  // namespace quillmark
