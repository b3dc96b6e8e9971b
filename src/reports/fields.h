#pragma once
// The field types shared by every record layout, and how each becomes display text.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/number_text.h"

namespace quillmark {

inline constexpr std::string_view kPasswordMask = "********";

std::int16_t Int16At(std::string_view record, std::size_t offset);
std::uint16_t UInt16At(std::string_view record, std::size_t offset);
std::int32_t Int32At(std::string_view record, std::size_t offset);

// The bytes before the first NUL; a field without a NUL is a run-time fault.
std::string FixedText(std::string_view record, std::size_t offset, std::size_t width);
// All the stored bytes, NULs included.
std::string RawText(std::string_view record, std::size_t offset, std::size_t width);

std::string YesIfOne(long long value);
std::string YesIfZero(long long value);
std::string YesIfNonzero(long long value);

struct CodeWord {
  long long value;
  std::string_view text;
};

// What a field's display text is made of, so a record layout can be written as a table.
struct FieldRule {
  enum class Kind {
    kFixedText,
    kRawText,
    kInt16Number,
    kInt32Number,
    kYesIfOne,
    kYesIfZero,
    kYesIfNonzero,
    kPasswordMask,
    kInt16Code,   // `codes`, else `otherwise`, else the short number text
    kUInt16Code,  // over the unsigned value; an unlisted value gives its bare digits
  };
  Kind kind;
  std::size_t offset = 0;
  std::size_t width = 0;
  std::span<const CodeWord> codes = {};
  std::string_view otherwise = {};  // empty: the short number text of an unlisted value
};

namespace field {
constexpr FieldRule Text(std::size_t offset, std::size_t width) { return {FieldRule::Kind::kFixedText, offset, width}; }
constexpr FieldRule Raw(std::size_t offset, std::size_t width) { return {FieldRule::Kind::kRawText, offset, width}; }
constexpr FieldRule Number16(std::size_t offset) { return {FieldRule::Kind::kInt16Number, offset, 2}; }
constexpr FieldRule Number32(std::size_t offset) { return {FieldRule::Kind::kInt32Number, offset, 4}; }
constexpr FieldRule YesIfOne(std::size_t offset) { return {FieldRule::Kind::kYesIfOne, offset, 2}; }
constexpr FieldRule YesIfZero(std::size_t offset) { return {FieldRule::Kind::kYesIfZero, offset, 2}; }
constexpr FieldRule YesIfNonzero(std::size_t offset) { return {FieldRule::Kind::kYesIfNonzero, offset, 2}; }
constexpr FieldRule Password() { return {FieldRule::Kind::kPasswordMask}; }
constexpr FieldRule Code16(std::size_t offset, std::span<const CodeWord> codes, std::string_view otherwise = {}) {
  return {FieldRule::Kind::kInt16Code, offset, 2, codes, otherwise};
}
constexpr FieldRule CodeU16(std::size_t offset, std::span<const CodeWord> codes, std::string_view otherwise = {}) {
  return {FieldRule::Kind::kUInt16Code, offset, 2, codes, otherwise};
}
}  // namespace field

std::string DecodeField(const FieldRule& rule, std::string_view record);

// One printed or shown line: a label followed directly by its value. They stay two text
// items, because the line rules of the printer and the screen treat each item whole. The
// label is always one of the program's own constant texts, so it is not copied.
struct ReportLine {
  std::string_view label;
  std::string value;
  bool operator==(const ReportLine&) const = default;
};

struct LineLayout {
  std::string_view label;
  FieldRule rule;
};

// Decodes every line of a layout; a fault in any field comes before any output.
std::vector<ReportLine> DecodeLines(std::span<const LineLayout> layout, std::string_view record);

}  // namespace quillmark
