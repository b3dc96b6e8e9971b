#pragma once
// A field rule: where a field lies in its record and what its kind makes of the bytes (its
// display text, its typed value, its column's type). The kinds are in field_kinds.h; the
// pieces they are made of in field_pieces.h.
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

// Where a field's value is the text stored in its bytes as they are: the bytes before the
// first NUL, and for a fixed text a whole width without one a damaged record.
enum class StoredText : std::uint8_t { kNone, kFixed, kRaw };
// Where its value is the number stored in its bytes: signed, of 16 or 32 bits by its width,
// or unsigned of 16 bits.
enum class StoredNumber : std::uint8_t { kNone, kSigned, kUnsigned16 };
// Where its value is a flag of its stored 16-bit number: true where that is 1, 0, or not 0.
enum class StoredFlag : std::uint8_t { kNone, kOne, kZero, kNonzero };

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
  // Its display text is the word of its 16-bit stored value where that value is listed,
  // else `otherwise`, else digits: the printed pages look such words up by value.
  bool shows_code_word = false;
  // Its value is its stored text (kFixed, kRaw): an export may read, check and copy those
  // bytes in one pass instead of asking `value_of` for them first.
  StoredText value_text = StoredText::kNone;
  // The same for a value that is its stored number, or a flag of it.
  StoredNumber value_number = StoredNumber::kNone;
  StoredFlag value_flag = StoredFlag::kNone;
  // Its value depends on its stored 16-bit code alone, signed or not (a code table's rule):
  // an export may form the value of each listed code once and copy it for each record.
  StoredNumber value_code = StoredNumber::kNone;
};

}  // namespace quillmark
