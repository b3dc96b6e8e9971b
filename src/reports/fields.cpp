#include "reports/fields.h"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>

namespace quillmark {

namespace {
constexpr std::string_view kNoEnd = " has no end (no NUL byte)";

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

DamagedRecord::DamagedRecord() : RuntimeFault("a record is damaged", "a text field" + std::string(kNoEnd)) {}

DamagedRecord::DamagedRecord(std::string_view field_name)
    : RuntimeFault("a record is damaged", "its " + FieldNameInWords(field_name) + std::string(kNoEnd)) {}

DamagedRecord::DamagedRecord(std::string_view file_name, std::uint64_t number, const DamagedRecord& field)
    : RuntimeFault(std::string(file_name) + " record " + std::to_string(number) + " is damaged", field.Reason()) {}

std::string FieldNameInWords(std::string_view field_name) {
  std::string words;
  for (std::size_t i = 0; i < field_name.size(); ++i) {
    const char c = field_name[i];
    if (i > 0) {
      const char before = field_name[i - 1];
      const bool after_upper_run = IsUpper(before) && i + 1 < field_name.size() && IsLower(field_name[i + 1]);
      const bool starts_word = IsUpper(c) && (IsLower(before) || IsDigit(before) || after_upper_run);
      const bool starts_number = IsDigit(c) && !IsDigit(before);
      if (starts_word || starts_number) words.push_back(' ');
    }
    words.push_back(c);
  }
  return words;
}

namespace {
std::uint8_t ByteAt(std::string_view record, std::size_t offset) {
  return offset < record.size() ? static_cast<std::uint8_t>(record[offset]) : 0;
}
}  // namespace

std::uint16_t UInt16At(std::string_view record, std::size_t offset) {
  return static_cast<std::uint16_t>(ByteAt(record, offset) | (ByteAt(record, offset + 1) << 8));
}

std::int16_t Int16At(std::string_view record, std::size_t offset) {
  return static_cast<std::int16_t>(UInt16At(record, offset));
}

std::int32_t Int32At(std::string_view record, std::size_t offset) {
  const std::uint32_t value = static_cast<std::uint32_t>(UInt16At(record, offset)) |
                              (static_cast<std::uint32_t>(UInt16At(record, offset + 2)) << 16);
  return static_cast<std::int32_t>(value);
}

std::string FixedText(std::string_view record, std::size_t offset, std::size_t width) {
  const std::string_view field = record.substr(std::min(offset, record.size()), width);
  const auto end = field.find('\0');
  // A record that ends inside the field reads as NULs from there on, so the text ends there.
  if (end == std::string_view::npos && field.size() == width) throw DamagedRecord();
  return std::string(field.substr(0, end));
}

std::string RawText(std::string_view record, std::size_t offset, std::size_t width) {
  std::string text(record.substr(std::min(offset, record.size()), width));
  text.resize(width, '\0');
  return text;
}

std::string YesIfOne(long long value) { return value == 1 ? "Yes" : "No"; }
std::string YesIfZero(long long value) { return value == 0 ? "Yes" : "No"; }
std::string YesIfNonzero(long long value) { return value != 0 ? "Yes" : "No"; }

namespace {
std::string CodeText(long long value, const FieldRule& rule, bool bare_digits) {
  for (const CodeWord& code : rule.codes) {
    if (code.value == value) return std::string(code.text);
  }
  if (!rule.otherwise.empty()) return std::string(rule.otherwise);
  return bare_digits ? std::to_string(value) : ShortNumberText(value);
}
}  // namespace

std::string DecodeField(const FieldRule& rule, std::string_view record) {
  using Kind = FieldRule::Kind;
  switch (rule.kind) {
    case Kind::kFixedText: return FixedText(record, rule.offset, rule.width);
    case Kind::kRawText: return RawText(record, rule.offset, rule.width);
    case Kind::kInt16Number: return NumberText(Int16At(record, rule.offset));
    case Kind::kInt32Number: return NumberText(Int32At(record, rule.offset));
    case Kind::kYesIfOne: return YesIfOne(Int16At(record, rule.offset));
    case Kind::kYesIfZero: return YesIfZero(Int16At(record, rule.offset));
    case Kind::kYesIfNonzero: return YesIfNonzero(Int16At(record, rule.offset));
    case Kind::kPasswordMask: return std::string(kPasswordMask);
    case Kind::kInt16Code: return CodeText(Int16At(record, rule.offset), rule, false);
    case Kind::kUInt16Code: return CodeText(UInt16At(record, rule.offset), rule, true);
  }
  return {};
}

std::vector<ReportLine> DecodeLines(std::span<const LineLayout> layout, std::string_view record) {
  std::vector<ReportLine> lines;
  lines.reserve(layout.size());
  for (const LineLayout& layout_line : layout) {
    try {
      lines.push_back({layout_line.label, DecodeField(layout_line.rule, record)});
    } catch (const DamagedRecord&) {
      throw DamagedRecord(layout_line.field_name);
    }
  }
  return lines;
}

}  // namespace quillmark
