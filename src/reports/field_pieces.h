#pragma once
// The pieces the field kinds (field_kinds.h) are made of. A record that ends inside a field
// reads as NULs from there on. A fixed text whose whole width holds no NUL is a
// DamagedRecord (fields.h). They are inline so that each kind's display text is one
// routine: the printed pages form some forty of them a record.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/byte_words.h"
#include "reports/field_rule.h"

namespace quillmark {

// What a damaged fixed text throws: a DamagedRecord, named by whoever knows the field.
[[noreturn]] void ThrowTextWithoutEnd();

namespace field_bytes {
inline std::uint8_t ByteAt(std::string_view record, std::size_t offset) {
  return offset < record.size() ? static_cast<std::uint8_t>(record[offset]) : 0;
}
inline std::uint16_t TwoBytesAt(const char* at) {
  std::uint16_t pair;
  std::memcpy(&pair, at, 2);
  return pair;
}
// Exactly `count` bytes, in at most two overlapping stores for texts of up to 16 bytes.
inline char* PutBytes(const char* from, std::size_t count, char* at) {
  if (count >= 8) {
    if (count > 16) {
      std::memcpy(at, from, count);
      return at + count;
    }
    std::memcpy(at, from, 8);
    std::memcpy(at + count - 8, from + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(at, from, 4);
    std::memcpy(at + count - 4, from + count - 4, 4);
  } else {
    for (std::size_t i = 0; i < count; ++i) at[i] = from[i];
  }
  return at + count;
}
// Where the first NUL of `word` lies (it has one), its bytes in memory order.
inline unsigned FirstZeroByte(std::uint64_t word) {
  // The lowest marked byte of this test is exact; only those above it may be false.
  return static_cast<unsigned>(std::countr_zero((word - kEveryByte) & ~word & kEveryHighBit)) / 8;
}
}  // namespace field_bytes

inline std::uint16_t UInt16At(std::string_view record, std::size_t offset) {
  using field_bytes::ByteAt;
  if (offset + 1 < record.size()) {  // the whole field lies in the record, as it does but in tests
    const auto* bytes = reinterpret_cast<const unsigned char*>(record.data()) + offset;
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
  }
  return static_cast<std::uint16_t>(ByteAt(record, offset) | (ByteAt(record, offset + 1) << 8));
}
inline std::int16_t Int16At(std::string_view record, std::size_t offset) {
  return static_cast<std::int16_t>(UInt16At(record, offset));
}
inline std::int32_t Int32At(std::string_view record, std::size_t offset) {
  if (offset + 3 < record.size()) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(record.data()) + offset;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                     (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                     (static_cast<std::uint32_t>(bytes[3]) << 24));
  }
  const std::uint32_t value = static_cast<std::uint32_t>(UInt16At(record, offset)) |
                              (static_cast<std::uint32_t>(UInt16At(record, offset + 2)) << 16);
  return static_cast<std::int32_t>(value);
}

// A fixed text: the bytes before the first NUL.
std::string_view FixedTextOf(std::string_view record, std::size_t offset, std::size_t width);
// The same text written at `at` a byte at a time, for a record that ends inside the field.
char* PutFixedTextByBytes(std::string_view record, std::size_t offset, std::size_t width, char* at);
namespace field_bytes {
// The fixed text of a field that lies whole in its record, copied `kBytes` at a time into
// `at` (which has room for the field's width): each piece is stored whole and the text ends
// at the piece's first NUL, so no byte loop runs; the last piece of the field is read where
// the field ends, overlapping the one before. `FirstZero` gives the place of a piece's first
// NUL, or kBytes where it has none.
template <std::size_t kBytes, typename Piece>
inline char* PutTextByPieces(const char* from, std::size_t width, char* at) {
  const char* const last = from + (width - kBytes);
  for (;;) {
    if (from > last) {
      at -= from - last;
      from = last;
      const Piece piece(from);
      if (!piece.HasZero()) ThrowTextWithoutEnd();
      piece.StoreAt(at);
      return at + piece.FirstZero();
    }
    const Piece piece(from);
    piece.StoreAt(at);
    if (piece.HasZero()) return at + piece.FirstZero();
    from += kBytes;
    at += kBytes;
  }
}

struct EightBytes {
  explicit EightBytes(const char* from) : word(WordAt(from)) {}
  bool HasZero() const { return HasZeroByte(word); }
  unsigned FirstZero() const { return FirstZeroByte(word); }
  void StoreAt(char* at) const { std::memcpy(at, &word, 8); }
  std::uint64_t word;
};

#if defined(__SSE2__)
// Sixteen bytes a piece, compared with NUL all at once: the long paths of a file area.
struct SixteenBytes {
  explicit SixteenBytes(const char* from)
      : bytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from))),
        nuls(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())))) {}
  bool HasZero() const { return nuls != 0; }
  unsigned FirstZero() const { return static_cast<unsigned>(std::countr_zero(nuls)); }
  void StoreAt(char* at) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes); }
  __m128i bytes;
  unsigned nuls;
};
#endif
}  // namespace field_bytes

// The same text written at `at` (which has room for `width` bytes), a piece at a time.
inline char* PutFixedText(std::string_view record, std::size_t offset, std::size_t width, char* at) {
  if constexpr (std::endian::native == std::endian::little) {
    if (width >= 8 && offset <= record.size() && record.size() - offset >= width) {
      const char* const from = record.data() + offset;
#if defined(__SSE2__)
      if (width >= 16) return field_bytes::PutTextByPieces<16, field_bytes::SixteenBytes>(from, width, at);
#endif
      return field_bytes::PutTextByPieces<8, field_bytes::EightBytes>(from, width, at);
    }
  }
  return PutFixedTextByBytes(record, offset, width, at);
}

// A raw text: the display keeps all its bytes, NULs and all; its value ends at its first NUL.
std::string_view RawTextOf(std::string_view record, std::size_t offset, std::size_t width);
inline char* PutRawText(std::string_view record, std::size_t offset, std::size_t width, char* at) {
  const std::size_t inside = offset < record.size() ? std::min(width, record.size() - offset) : 0;
  at = field_bytes::PutBytes(record.data() + (inside ? offset : 0), inside, at);
  if (inside == width) return at;
  std::memset(at, 0, width - inside);
  return at + (width - inside);
}

// "Yes" or "No", copied as constants (a call to copy three bytes would cost more than they).
inline char* PutYesOrNo(bool yes, char* at) {
  if (yes) {
    std::memcpy(at, "Yes", 3);
    return at + 3;
  }
  std::memcpy(at, "No", 2);
  return at + 2;
}
inline char* PutText(std::string_view text, char* at) { return field_bytes::PutBytes(text.data(), text.size(), at); }

// The rule's code word of `stored`, or nullptr when it is not listed.
const CodeWord* ListedCode(const FieldRule& rule, long long stored);
// The word of `stored`; an unlisted value without `otherwise` as its short number text, or
// with `bare_digits` as its digits alone.
char* PutCodeText(const FieldRule& rule, long long stored, bool bare_digits, char* at);
// The word of `stored` without the blanks some words carry for the line's spacing; an
// unlisted value without a word as its digits, formed in `room`.
FieldValue CodeValue(const FieldRule& rule, long long stored, char* room);
// A stored value as a text of its digits, formed in `room`, so its column keeps one type.
FieldValue DigitsValue(long long stored, char* room);

// A counter of the day, 16 or 32 bits by its width: itself when the day of the month of the
// MM-DD date at `day_offset` is today's, else 0. Only the day is compared: characters 4 and
// 5 of both dates, as one two-byte word each.
inline long long SameDayCountOf(const FieldRule& rule, std::string_view record, std::string_view today) {
  using field_bytes::TwoBytesAt;
  if (rule.day_offset > record.size() || record.size() - rule.day_offset < 5 || today.size() < 5) return 0;
  if (TwoBytesAt(record.data() + rule.day_offset + 3) != TwoBytesAt(today.data() + 3)) return 0;
  return rule.width == 4 ? Int32At(record, rule.offset) : Int16At(record, rule.offset);
}

}  // namespace quillmark
