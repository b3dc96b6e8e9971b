#pragma once
// Decodes terminal input as it arrives: bytes are added as they are read and keys taken
// one at a time. Only an unfinished sequence is kept between reads, and never more than
// the longest sequence a terminal sends, so a paste of any size costs time in proportion
// to its length.
#include <optional>
#include <string>
#include <string_view>

#include "base/dos_key.h"

namespace quillmark {

class KeyStream {
 public:
  void Append(std::string_view bytes);

  // The next key of the bytes so far, or nothing when they are used up. With
  // `more_may_follow`, bytes that may begin a longer sequence stay for the next Append
  // (WaitsForMore tells); without, they are taken as they are (a lone ESC is Esc).
  std::optional<DosKey> Next(bool more_may_follow);

  // After Next gave nothing: the bytes left are the start of a sequence, worth waiting
  // briefly for the rest of.
  bool WaitsForMore() const { return start_ < pending_.size(); }
  std::size_t PendingBytes() const { return pending_.size() - start_; }

 private:
  std::string pending_;
  std::size_t start_ = 0;  // bytes of pending_ before it are decoded
  // The rest of an overlong control sequence is still coming: its parameter and
  // intermediate bytes and its final byte are dropped.
  bool dropping_sequence_ = false;
};

}  // namespace quillmark
