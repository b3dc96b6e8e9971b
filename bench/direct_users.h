#pragma once
// The yardstick exporters' own reading of USERS.DAT, written by hand from the 256-byte
// record layout and linked to nothing of the program: each field's value as the exports
// give it (texts as UTF-8, code words, ISO dates, numbers, flags), so a peer writes the
// same bytes as `quillmark export users` the direct way, with no tables of rules between.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <unistd.h>

namespace direct {

inline constexpr std::size_t kUserBytes = 256;

inline std::int16_t Int16(const unsigned char* record, std::size_t offset) {
  return static_cast<std::int16_t>(record[offset] | (record[offset + 1] << 8));
}
inline std::int32_t Int32(const unsigned char* record, std::size_t offset) {
  std::uint32_t value;
  std::memcpy(&value, record + offset, 4);
  return static_cast<std::int32_t>(value);
}

// The bytes of a text field before its NUL (the whole width when it has none).
inline std::string_view TextField(const unsigned char* record, std::size_t offset, std::size_t width) {
  const char* from = reinterpret_cast<const char*>(record) + offset;
  const void* nul = std::memchr(from, 0, width);
  return {from, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - from) : width};
}

// Every byte 32 to 126 (the same bytes in code page 437 and UTF-8).
inline bool IsPlain(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) return false;
  }
  return true;
}

// The code page 437 glyph of each byte as UTF-8: at most three bytes.
struct Glyph {
  char bytes[3];
  unsigned char length;
};
const Glyph& GlyphOf(unsigned char byte);
// The UTF-8 of the text at `at` (room for three bytes a byte); where it ends.
char* PutUtf8(std::string_view cp437, char* at);

// The ISO 8601 form of a stored MM-DD-YY date (with " HH:MM" after it when `with_time`),
// the century that puts it no later than `latest` (a date YYYYMMDD); nullptr when it is
// no date.
char* PutIsoDate(std::string_view stored, bool with_time, int latest, char* at);

// Today's local date as YYYYMMDD.
struct Today {
  int date;
  int ahead;  // twenty years on: the latest a subscription's expiry may lie
};
Today LocalToday();

// The word of a code, or nullptr where it has none.
const char* ExpertWord(int code);
const char* EditorWord(int code);
const char* ArchiveWord(int code);
const char* ProtocolWord(int code);

// A signed number's digits at `at`.
char* PutNumber(long long value, char* at);

// The values of one record, column by column in the exports' order, handed to `to`:
// to.Number(long long), to.Text(std::string_view cp437), to.Flag(bool), to.Null().
template <typename To>
void VisitUser(const unsigned char* r, long long number, const Today& today, To& to) {
  const auto text = [&](std::size_t offset, std::size_t width) { to.Text(TextField(r, offset, width)); };
  const auto date = [&](std::size_t offset, std::size_t width, bool with_time, int latest) {
    char iso[24];
    const char* end = PutIsoDate(TextField(r, offset, width), with_time, latest, iso);
    if (end) {
      to.Text({iso, static_cast<std::size_t>(end - iso)});
    } else {
      to.Null();
    }
  };
  // A code's word, or its digits as a text where it has none.
  const auto code = [&](const char* word, int stored) {
    if (word) return to.Text(word);
    char digits[24];
    to.Text({digits, static_cast<std::size_t>(PutNumber(stored, digits) - digits)});
  };
  to.Number(number);
  text(0, 31);
  text(47, 31);
  text(78, 13);
  date(91, 9, false, today.date);
  date(100, 9, false, today.date);
  date(109, 15, true, today.date);
  date(124, 9, false, today.date);
  to.Number(Int16(r, 133));
  to.Number(Int16(r, 135));
  to.Number(Int16(r, 137));
  const int protocol = Int16(r, 143);
  if (ProtocolWord(protocol) || (protocol != 0 && !(protocol > ' ' && protocol < 0x7F))) {
    code(ProtocolWord(protocol), protocol);
  } else if (protocol == 0) {
    to.Null();
  } else {
    const char letter = static_cast<char>(protocol);
    to.Text({&letter, 1});
  }
  code(ExpertWord(Int16(r, 145)), Int16(r, 145));
  to.Flag(Int16(r, 147) == 1);
  to.Flag(Int16(r, 149) == 1);
  to.Number(Int16(r, 151));
  for (std::size_t offset = 153; offset <= 163; offset += 2) to.Flag(Int16(r, offset) == 1);
  for (std::size_t offset = 165; offset <= 181; offset += 4) to.Number(Int32(r, offset));
  code(EditorWord(Int16(r, 185)), Int16(r, 185));
  to.Flag(Int16(r, 187) != 0);
  to.Flag(Int16(r, 189) != 0);
  date(191, 9, false, today.ahead);
  text(200, 31);
  to.Number(Int16(r, 231));
  to.Number(Int32(r, 233));
  code(ArchiveWord(Int16(r, 237)), Int16(r, 237));
}

// The names of those columns, in that order.
inline constexpr std::size_t kUserColumns = 35;
extern const char* const kUserColumnNames[kUserColumns];

// Reads the whole file in 64 KiB blocks; every whole record goes to `each(record, n)`, n
// counted from 1. False when a read fails.
template <typename Each>
bool ForEachUser(int descriptor, Each&& each) {
  constexpr std::size_t kBlock = 256 * kUserBytes;
  static unsigned char block[kBlock];
  std::size_t held = 0;
  long long number = 0;
  for (;;) {
    const long got = ::read(descriptor, block + held, kBlock - held);
    if (got < 0) return false;
    if (got == 0) return true;
    held += static_cast<std::size_t>(got);
    std::size_t used = 0;
    for (; held - used >= kUserBytes; used += kUserBytes) each(block + used, ++number);
    std::memmove(block, block + used, held - used);
    held -= used;
  }
}

}  // namespace direct
