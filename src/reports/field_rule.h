#pragma once
// A field rule: where a field lies in its record and what its kind makes of the bytes (its
// display text, its typed value, its column's type). The kinds are in field_kinds.h; the
// pieces they are made of are below.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "reports/field_value.h"

namespace quillmark {

inline constexpr std::string_view kPasswordMask = "********";

// The most bytes a typed value forms for itself (an unlisted code's digits, a letter).
inline constexpr std::size_t kMostFormedValueBytes = 24;

struct CodeWord {
  long long value;
  std::string_view text;
};

struct FieldRule {
  // The display text, written at `at` (at most `most_bytes`); returns where it ends.
  using PutText = char* (*)(const FieldRule& rule, std::string_view record, std::string_view today, char* at);
  // The typed value; a text it forms (at most kMostFormedValueBytes) is written in `room`.
  using ValueOf = FieldValue (*)(const FieldRule& rule, std::string_view record, std::string_view today, char* room);

  PutText put_text;
  ValueOf value_of;
  ColumnType type = ColumnType::kText;
  std::size_t offset = 0;
  std::size_t width = 0;
  std::span<const CodeWord> codes = {};
  std::string_view otherwise = {};  // empty: the short number text of an unlisted value
  std::size_t day_offset = 0;
  std::size_t most_bytes = 0;         // the most bytes of its display text
  std::string_view true_word = {};    // a boolean's: the word its line shows for true
  std::string_view value_note = {};   // where the value is not what the line shows: what it is
  StoredDateKind date = StoredDateKind::kPast;  // a date's: how far ahead it may lie
  bool secret = false;                // never exported, not even masked (a password)
};

std::int16_t Int16At(std::string_view record, std::size_t offset);
std::uint16_t UInt16At(std::string_view record, std::size_t offset);
std::int32_t Int32At(std::string_view record, std::size_t offset);

// The pieces the field kinds are made of. A record that ends inside a field reads as NULs
// from there on. A fixed text whose whole width holds no NUL is a DamagedRecord (fields.h).

// A fixed text: the bytes before the first NUL.
std::string_view FixedTextOf(std::string_view record, std::size_t offset, std::size_t width);
char* PutFixedText(std::string_view record, std::size_t offset, std::size_t width, char* at);
// A raw text: the display keeps all its bytes, NULs and all; its value ends at its first NUL.
std::string_view RawTextOf(std::string_view record, std::size_t offset, std::size_t width);
char* PutRawText(std::string_view record, std::size_t offset, std::size_t width, char* at);
char* PutYesOrNo(bool yes, char* at);
char* PutText(std::string_view text, char* at);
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
// MM-DD date at `day_offset` is today's, else 0.
long long SameDayCountOf(const FieldRule& rule, std::string_view record, std::string_view today);

}  // namespace quillmark
