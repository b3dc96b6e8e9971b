/*
 * Buffers terminal bytes and hands them out as keys. Append adds a read and restarts the Esc
 * delay; Next decodes as though more may follow, and takes an unfinished sequence as final only
 * once that delay has passed.
 */
#include "base/key_stream.h"

namespace quillmark {

void KeyStream::Append(std::string_view bytes, Clock::time_point now) {
  // Decoded bytes are dropped here, once a read, instead of after each key, so taking the keys of
  // a long paste does not shift the rest each time.
  pending_.erase(0, start_);
  start_ = 0;
  pending_.append(bytes);
  last_read_ = now;
}

std::optional<DosKey> KeyStream::Next(Clock::time_point now) {
  if (std::optional<DosKey> key = Take(true)) return key;
  if (PendingBytes() > 0 && now >= last_read_ + escape_delay_) return Take(false);
  return std::nullopt;
}

std::optional<KeyStream::Clock::time_point> KeyStream::SettlesAt() const {
  if (PendingBytes() == 0) return std::nullopt;
  return last_read_ + escape_delay_;
}

std::optional<DosKey> KeyStream::Take(bool more_may_follow) {
  while (start_ < pending_.size()) {
    if (dropping_sequence_) {
      const auto c = static_cast<unsigned char>(pending_[start_]);
      if (c >= 0x20 && c <= 0x7E) {
        ++start_;
        // A final byte (0x40 to 0x7E) ends the sequence.
        dropping_sequence_ = c < 0x40;
        continue;
      }
      dropping_sequence_ = false;  // a byte no sequence holds: decoded as it is
    }
    const std::string_view rest = std::string_view(pending_).substr(start_);
    const DecodedKey decoded = DecodeKey(rest, more_may_follow, encoding_);
    // start_ stays put, so the next Append completes this same sequence.
    if (decoded.status == DecodedKey::Status::kNeedMore) return std::nullopt;
    start_ += decoded.consumed;
    if (decoded.status == DecodedKey::Status::kOverlong) dropping_sequence_ = true;
    if (decoded.status == DecodedKey::Status::kKey) return decoded.key;
  }
  pending_.clear();
  start_ = 0;
  return std::nullopt;
}

}  // namespace quillmark
