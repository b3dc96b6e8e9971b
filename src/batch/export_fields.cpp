#include "batch/export_fields.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <optional>

#include "base/ascii_text.h"
#include "base/cp437.h"
#include "reports/daily_limit_row.h"

namespace quillmark {

namespace {

// The number of a number text (" 1234 ", "-12", a short number text or bare digits).
std::optional<long long> NumberOf(std::string_view shown) {
  const std::string_view digits = TrimmedBlanks(shown);
  if (digits.empty()) return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

bool IsYesOrNo(std::string_view word) { return word == "Yes" || word == "No"; }

// A code field that is a flag in all but name: every word it can show is Yes or No.
bool IsYesNoCode(const FieldRule& rule) {
  if (rule.otherwise.empty() || !IsYesOrNo(rule.otherwise)) return false;
  return std::all_of(rule.codes.begin(), rule.codes.end(), [](const CodeWord& code) { return IsYesOrNo(code.text); });
}

ExportValue FlagOf(const LineLayout& layout, std::string_view shown) {
  return ExportValue::Flag((shown == "Yes") != layout.name_is_the_opposite);
}

}  // namespace

ExportValue ExportedValue(const LineLayout& layout, std::string_view shown) {
  using Kind = FieldRule::Kind;
  switch (layout.rule.kind) {
    case Kind::kFixedText:
    case Kind::kTextOrOtherwise: return ExportValue::Text(Cp437ToUtf8(shown));
    case Kind::kRawText: return ExportValue::Text(Cp437ToUtf8(shown.substr(0, shown.find('\0'))));
    case Kind::kInt16Number:
    case Kind::kInt32Number:
    case Kind::kSameDayCount:
      if (const auto number = NumberOf(shown)) return ExportValue::Number(*number);
      return ExportValue::Text(Cp437ToUtf8(shown));
    case Kind::kYesIfOne:
    case Kind::kYesIfZero:
    case Kind::kYesIfNonzero: return FlagOf(layout, shown);
    case Kind::kPasswordMask: return ExportValue::Text({});  // never exported: see ExportColumnsOf
    case Kind::kInt16Code:
    case Kind::kUInt16Code:
      if (IsYesNoCode(layout.rule)) return FlagOf(layout, shown);
      if (const auto number = NumberOf(shown)) return ExportValue::Number(*number);
      // The blank some words carry is the line's spacing, not part of the word.
      return ExportValue::Text(Cp437ToUtf8(TrimmedBlanks(shown)));
  }
  return ExportValue::Text(Cp437ToUtf8(shown));
}

ExportValue ExportedTableValue(std::string_view shown) {
  if (shown == "None") return ExportValue::Number(0);
  if (const auto number = NumberOf(shown); number && TrimmedBlanks(shown) == shown) return ExportValue::Number(*number);
  return ExportValue::Text(Cp437ToUtf8(shown));
}

ExportColumns ExportColumnsOf(const ReportDescription& report) {
  ExportColumns columns;
  if (report.data.shape == DataShape::kCommaTable) {
    for (std::size_t i = 0; i < kDailyLimitFieldNames.size(); ++i) {
      columns.names.push_back(kDailyLimitFieldNames[i]);
      columns.lines.push_back(i);
      columns.layouts.push_back(nullptr);
    }
    return columns;
  }
  const std::span<const LineLayout> fields = report.data.fields;
  std::vector<std::size_t> order(fields.size());
  std::iota(order.begin(), order.end(), 0);
  // The report shows the lines in its own order; an export follows the record.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return fields[a].rule.offset < fields[b].rule.offset; });
  for (const std::size_t line : order) {
    if (fields[line].rule.kind == FieldRule::Kind::kPasswordMask) continue;
    columns.names.push_back(fields[line].field_name);
    columns.lines.push_back(line);
    columns.layouts.push_back(&fields[line]);
  }
  return columns;
}

void ExportedValues(const ExportColumns& columns, const RecordTexts& texts, std::vector<ExportValue>& values) {
  values.clear();
  for (std::size_t i = 0; i < columns.names.size(); ++i) {
    const std::size_t line = columns.lines[i];
    const std::string_view shown = line < texts.lines.size() ? std::string_view(texts.lines[line].value) : "";
    values.push_back(columns.layouts[i] ? ExportedValue(*columns.layouts[i], shown) : ExportedTableValue(shown));
  }
}

}  // namespace quillmark
