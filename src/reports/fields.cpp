#include "reports/fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>

#include "base/ascii_text.h"
#include "base/byte_words.h"

namespace quillmark {

namespace {
constexpr std::string_view kNoEnd = " has no end (no NUL byte)";
}  // namespace

// The form thrown where only an offset and a width are known; PutLineValue and ValueOfLine catch
// it and throw the named form instead.
DamagedRecord::DamagedRecord() : RuntimeFault("a record is damaged", "a text field" + std::string(kNoEnd)) {}

DamagedRecord::DamagedRecord(std::string_view field_name)
    : RuntimeFault("a record is damaged", "its " + FieldNameInWords(field_name) + std::string(kNoEnd)) {}

// Takes over the reason of the caught fault, so the field's name survives when the file and record
// number are added.
DamagedRecord::DamagedRecord(std::string_view file_name, std::uint64_t number, const DamagedRecord& field)
    : RuntimeFault(std::string(file_name) + " record " + std::to_string(number) + " is damaged", field.Reason()) {}

std::string FieldNameInWords(std::string_view field_name) {
  std::string words;
  for (std::size_t i = 0; i < field_name.size(); ++i) {
    const char c = field_name[i];
    if (i > 0) {
      const char before = field_name[i - 1];
      const bool after_upper_run =
          IsAsciiUpper(before) && i + 1 < field_name.size() && IsAsciiLower(field_name[i + 1]);
      const bool starts_word = IsAsciiUpper(c) && (IsAsciiLower(before) || IsAsciiDigit(before) || after_upper_run);
      const bool starts_number = IsAsciiDigit(c) && !IsAsciiDigit(before);
      if (starts_word || starts_number) words.push_back(' ');
    }
    words.push_back(c);
  }
  return words;
}

void ThrowTextWithoutEnd() { throw DamagedRecord(); }

namespace {
// The bytes of the field that lie inside the record (a short record reads as NULs after).
std::string_view FieldBytes(std::string_view record, std::size_t offset, std::size_t width) {
  return record.substr(std::min(offset, record.size()), width);
}
}  // namespace

// A record that ends inside the field reads as NULs from there on, so the text ends there;
// a whole field without a NUL is damaged.
std::string_view FixedTextOf(std::string_view record, std::size_t offset, std::size_t width) {
  const std::string_view field = FieldBytes(record, offset, width);
  if (!field.empty() && field.front() == '\0') return {};  // most paths and names of a file area
  const auto end = field.find('\0');
  // Only a field that is wholly present can be damaged. With a width of 9, nine bytes without a
  // NUL throw, while five bytes cut off by the record's end are returned as they are.
  if (end == std::string_view::npos && field.size() == width) throw DamagedRecord();
  return field.substr(0, end);
}

char* PutFixedTextByBytes(std::string_view record, std::size_t offset, std::size_t width, char* at) {
  const std::string_view field = FieldBytes(record, offset, width);
  for (const char byte : field) {
    if (byte == '\0') return at;
    *at++ = byte;
  }
  if (field.size() == width) throw DamagedRecord();
  return at;
}

std::string_view RawTextOf(std::string_view record, std::size_t offset, std::size_t width) {
  const std::string_view field = FieldBytes(record, offset, width);
  return field.substr(0, field.find('\0'));
}

const CodeWord* ListedCode(const FieldRule& rule, long long stored) {
  for (const CodeWord& code : rule.codes) {
    if (code.value == stored) return &code;
  }
  return nullptr;
}

char* PutCodeText(const FieldRule& rule, long long stored, bool bare_digits, char* at) {
  if (const CodeWord* code = ListedCode(rule, stored)) return PutText(code->text, at);
  if (!rule.otherwise.empty()) return PutText(rule.otherwise, at);
  if (bare_digits) return stored < 0 ? std::to_chars(at, at + kMostNumberTextBytes, stored).ptr : PutDigits(stored, at);
  return PutShortNumberText(stored, at);
}

FieldValue DigitsValue(long long stored, char* room) {
  const char* const end = std::to_chars(room, room + kMostFormedValueBytes, stored).ptr;
  return FieldValue::Text({room, static_cast<std::size_t>(end - room)});
}

FieldValue CodeValue(const FieldRule& rule, long long stored, char* room) {
  const CodeWord* code = ListedCode(rule, stored);
  if (!code && rule.otherwise.empty()) return DigitsValue(stored, room);
  std::string_view word = code ? code->text : rule.otherwise;
  // The blank some words carry is the line's spacing, not part of the word.
  while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
  return FieldValue::Text(word);
}

char* PutLineValue(const LineLayout& line, std::string_view record, std::string_view today, char* at) {
  try {
    return PutField(line.rule, record, today, at);
  } catch (const DamagedRecord&) {
    throw DamagedRecord(line.field_name);
  }
}

FieldValue ValueOfLine(const LineLayout& line, std::string_view record, std::string_view today, char* room) {
  try {
    return ValueOfField(line.rule, record, today, room);
  } catch (const DamagedRecord&) {
    throw DamagedRecord(line.field_name);
  }
}

std::vector<ReportLine> DecodeLines(std::span<const LineLayout> layout, std::string_view record,
                                    std::string_view today) {
  std::vector<ReportLine> lines;
  lines.reserve(layout.size());
  for (const LineLayout& line : layout) {
    // The string is made as long as the rule's longest text before anything is written into it,
    // then cut to the end that PutLineValue returns. If a field is damaged, the exception leaves
    // before the return, so the caller gets no partial list.
    std::string value(MostTextBytes(line.rule), '\0');
    value.resize(static_cast<std::size_t>(PutLineValue(line, record, today, value.data()) - value.data()));
    lines.push_back({line.label, std::move(value)});
  }
  return lines;
}

}  // namespace quillmark
