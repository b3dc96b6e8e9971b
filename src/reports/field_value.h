#pragma once
// What a field holds, typed, for the programs that read an export: the value each field
// rule reads from the record bytes, and the type of the column it fills.
#include <cstdint>
#include <string_view>

namespace quillmark {

// The one type every value of a column has (or none: a null, an empty CSV field).
enum class ColumnType : std::uint8_t {
  kInteger,
  kBoolean,   // true or false (SQLite: 1 or 0)
  kText,
  kDate,      // ISO 8601: 1958-09-02
  kDateTime,  // ISO 8601 with seconds: 1996-06-28T07:42:00
  kTime,      // ISO 8601 time of day with seconds: 04:00:00
};

// What a stored MM-DD-YY date is, for the century its two-digit year takes, or a stored
// time of day.
enum class StoredDateKind : std::uint8_t {
  kPast,         // MM-DD-YY, no later than today
  kPastAndTime,  // MM-DD-YY HH:MM, its date no later than today
  kAhead,        // MM-DD-YY, no later than 20 years from today
  kTimeOfDay,    // HH:MM, no date
};

// One typed value. A text is code page 437 bytes (the record's own, a code table's word or
// a text formed from them); it is a view of bytes that hold until the next record.
struct FieldValue {
  enum class Kind : std::uint8_t { kNull, kText, kNumber, kFlag };
  Kind kind = Kind::kNull;
  bool flag = false;
  long long number = 0;
  std::string_view text = {};

  static constexpr FieldValue Text(std::string_view cp437) { return {.kind = Kind::kText, .text = cp437}; }
  static constexpr FieldValue Number(long long value) { return {.kind = Kind::kNumber, .number = value}; }
  static constexpr FieldValue Flag(bool value) { return {.kind = Kind::kFlag, .flag = value}; }
  bool operator==(const FieldValue&) const = default;
};

}  // namespace quillmark
