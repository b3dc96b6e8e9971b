#include "base/key_stream.h"

#include "base/key_decoder.h"

namespace quillmark {

void KeyStream::Append(std::string_view bytes) {
  pending_.erase(0, start_);
  start_ = 0;
  pending_.append(bytes);
}

std::optional<DosKey> KeyStream::Next(bool more_may_follow) {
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
    const DecodedKey decoded = DecodeKey(rest, more_may_follow);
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
