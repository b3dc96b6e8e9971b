/*
 * Turns a report's line layouts, or the field names of the daily-limits table, into typed export
 * columns, and each stored record into one value per column. ExportColumnsOf makes the full list
 * and ChooseColumns can narrow and reorder it. ColumnHeadsOf and ExportRecordValues then follow
 * that list's order, so heads and values match when both are given the same columns.
 */
#include "batch/export_fields.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "reports/daily_limit_row.h"

namespace quillmark {

namespace {

using Kind = FieldRule::Kind;

// The line's value rule decides first, and the kind of its field only under kAsTheRule.
// PutValueOfLine relies on the answer for dates: a kPastDate line is kDate under DateForm::kIso
// and gets converted, but kText under another form, and its stored text then goes out as it is.
ColumnType TypeOfLine(const LineLayout& line, DateForm dates) {
  switch (line.value) {
    case ValueRule::kOppositeFlag:
    case ValueRule::kFlagIfListed:
    case ValueRule::kFlagIfUnlisted: return ColumnType::kBoolean;
    case ValueRule::kNumberCode: return ColumnType::kInteger;
    case ValueRule::kLetterCode: return ColumnType::kText;
    case ValueRule::kPastDate:
    case ValueRule::kDateAhead: return dates == DateForm::kIso ? ColumnType::kDate : ColumnType::kText;
    case ValueRule::kPastDateTime: return dates == DateForm::kIso ? ColumnType::kDateTime : ColumnType::kText;
    case ValueRule::kAsTheRule: break;
  }
  switch (line.rule.kind) {
    case Kind::kInt16Number:
    case Kind::kInt32Number:
    case Kind::kSameDayCount: return ColumnType::kInteger;
    case Kind::kYesIfOne:
    case Kind::kYesIfZero:
    case Kind::kYesIfNonzero: return ColumnType::kBoolean;
    default: return ColumnType::kText;
  }
}

// Asked only for columns typed as a date or date and time, so the rule left over for kPast is
// kPastDate.
StoredDateKind DateKindOf(ValueRule rule) {
  if (rule == ValueRule::kPastDateTime) return StoredDateKind::kPastAndTime;
  return rule == ValueRule::kDateAhead ? StoredDateKind::kAhead : StoredDateKind::kPast;
}

// A whole number as written ("060", "-3"), or nothing.
std::optional<long long> WholeNumberOf(std::string_view text) {
  long long value = 0;
  const char* begin = text.data();
  // std::from_chars accepts a leading "-" but no "+", so the plus is stepped over here.
  if (!text.empty() && text.front() == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  // The number must reach the end of the text: "12a" is refused, and so is one too large for a
  // long long. TableValue then keeps the text as written.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A value of the daily-limits table: a zero-reading value (shown "None", no limit) is 0, a
// whole number that number, anything else the text as written.
ExportValue TableValue(std::string_view written) {
  if (ReadsAsZero(written)) return ExportValue::Number(0);
  if (const auto number = WholeNumberOf(written)) return ExportValue::Number(*number);
  return ExportValue::Text(written);
}

}  // namespace

namespace {
// What a boolean's true stands for, in the words its line shows.
std::string_view TrueWordOf(const LineLayout& line) {
  // For kFlagIfListed the first code's word speaks for the whole list; a list without codes gives
  // an empty word.
  switch (line.value) {
    case ValueRule::kOppositeFlag: return "No";
    case ValueRule::kFlagIfListed: return line.rule.codes.empty() ? "" : line.rule.codes.front().text;
    case ValueRule::kFlagIfUnlisted: return line.rule.otherwise;
    default: return "Yes";
  }
}
}  // namespace

std::string ColumnSource(const ExportColumn& column) {
  if (!column.line) {
    if (column.source == ExportColumn::Source::kRecordNumber) return "the record's number, counted from 1";
    // table_value counts from 0 and the listing from 1, so index 0 reads "column 1 of the table".
    return "column " + std::to_string(column.table_value + 1) + " of the table";
  }
  const std::string_view label = column.line->label;
  // Cuts the dots, colon and blanks that lead to the value on the page: "Name....: " becomes
  // "Name". A label made of nothing else becomes empty.
  const auto end = label.find_last_not_of(".: ");
  std::string source(label.substr(0, end == std::string_view::npos ? 0 : end + 1));
  if (column.type == ColumnType::kBoolean) source += " (true: " + std::string(TrueWordOf(*column.line)) + ")";
  return source;
}

std::string ColumnListing(std::span<const ExportColumn> columns) {
  constexpr std::size_t kNameWidth = 25;
  constexpr std::size_t kTypeWidth = 10;
  std::string listing;
  for (const ExportColumn& column : columns) {
    std::string line(column.name);
    // A name of 25 characters or more still gets one blank after it, so it cannot run into the
    // type; the type is padded the same way.
    line.resize(std::max(kNameWidth, line.size() + 1), ' ');
    line += ColumnTypeName(column.type);
    line.resize(std::max(kNameWidth + kTypeWidth, line.size() + 1), ' ');
    listing += line + ColumnSource(column) + "\n";
  }
  return listing;
}

std::vector<ExportColumn> ExportColumnsOf(const ReportDescription& report, DateForm dates) {
  std::vector<ExportColumn> columns = {{kRecordColumnName, ColumnType::kInteger}};
  if (report.data.shape == DataShape::kCommaTable) {
    for (std::size_t i = 0; i < kDailyLimitFieldNames.size(); ++i) {
      // The index i picks the field name here and later the value in the stored row, so the names
      // must stand in the table's column order.
      columns.push_back({kDailyLimitFieldNames[i], ColumnType::kInteger, ExportColumn::Source::kTableValue, nullptr, i});
    }
    return columns;
  }
  const std::span<const LineLayout> fields = report.data.fields;
  std::vector<std::size_t> order(fields.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return fields[a].rule.offset < fields[b].rule.offset; });
  for (const std::size_t line : order) {
    // A masked password gets no column at all, so it is missing from the listing too and
    // ChooseColumns cannot find it by name.
    if (fields[line].rule.kind == Kind::kPasswordMask) continue;
    // The column keeps a pointer into the report's layouts, which must outlive it.
    columns.push_back(
        {fields[line].field_name, TypeOfLine(fields[line], dates), ExportColumn::Source::kLine, &fields[line]});
  }
  return columns;
}

// Gives back the first unknown name and leaves the columns untouched, or nothing once they are
// replaced. A name given twice yields two columns, and an empty list of names would leave none.
std::optional<std::string> ChooseColumns(std::vector<ExportColumn>& columns, std::span<const std::string> names) {
  std::vector<ExportColumn> chosen;
  for (const std::string& name : names) {
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [&](const ExportColumn& column) { return column.name == name; });
    if (found == columns.end()) return name;
    chosen.push_back(*found);
  }
  columns = std::move(chosen);
  return std::nullopt;
}

std::vector<ColumnHead> ColumnHeadsOf(std::span<const ExportColumn> columns) {
  std::vector<ColumnHead> heads;
  for (const ExportColumn& column : columns) {
    heads.push_back({column.name, column.type, column.source == ExportColumn::Source::kRecordNumber});
  }
  return heads;
}

// The sizes come from the member columns_, as the parameter has been moved from by then; columns_
// must therefore be declared ahead of values_ and formed_.
ExportRecordValues::ExportRecordValues(std::vector<ExportColumn> columns, DateForm dates)
    : columns_(std::move(columns)), dates_(dates), values_(columns_.size()), formed_(columns_.size()) {}

std::span<const ExportValue> ExportRecordValues::Of(const StoredRecord& stored) {
  // The date text is parsed again only when it differs from the previous record's.
  if (stored.today != today_text_) {
    today_text_ = stored.today;
    if (const auto today = DateOfDateText(stored.today)) today_ = *today;
  }
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const ExportColumn& column = columns_[i];
    switch (column.source) {
      case ExportColumn::Source::kRecordNumber:
        values_[i] = ExportValue::Number(static_cast<long long>(stored.at.number));
        break;
      case ExportColumn::Source::kLine: PutValueOfLine(i, stored, values_[i]); break;
      case ExportColumn::Source::kTableValue:
        // A row shorter than the table leaves its missing columns at a default ExportValue.
        values_[i] =
            column.table_value < stored.row.size() ? TableValue(stored.row[column.table_value]) : ExportValue();
        break;
    }
  }
  // The span views values_, which the next call overwrites, so a record must be written out before
  // the next is asked for.
  return values_;
}

// The slot `out` still holds the previous record's value, so every path has to assign it. Text
// made here goes into the column's own buffer in formed_, where no other column of the record
// overwrites it.
void ExportRecordValues::PutValueOfLine(std::size_t column, const StoredRecord& stored, ExportValue& out) {
  const LineLayout& line = *columns_[column].line;
  const FieldValue value = quillmark::ValueOfLine(line, stored.record, stored.today);
  char* const formed = formed_[column].data();
  const auto text = [&out](std::string_view bytes) { out = ExportValue::Text(bytes); };
  switch (value.kind) {
    case FieldValue::Kind::kText:
      if (columns_[column].type == ColumnType::kDate || columns_[column].type == ColumnType::kDateTime) {
        // A null end means the stored text gave no date, and the column then gets a default value
        // instead of that text.
        const char* end = PutIsoDate(value.text, DateKindOf(line.value), today_, formed);
        if (end) {
          text(Formed(column, end));
        } else {
          out = ExportValue();
        }
        return;
      }
      text(value.text);
      return;
    case FieldValue::Kind::kNumber:
      out = ExportValue::Number(value.number);
      return;
    case FieldValue::Kind::kFlag:
      out = ExportValue::Flag(value.flag);
      return;
    case FieldValue::Kind::kCodeWord: {
      // The blank some words carry is the line's spacing, not part of the word.
      std::string_view word = value.text;
      while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
      text(word);
      return;
    }
    case FieldValue::Kind::kUnlistedCode:
      // A printable letter goes out as itself, 65 as "A". A blank, a control code or anything from
      // 127 up falls through to its digits, so 200 becomes "200", as do unlisted codes under other
      // rules.
      if (line.value == ValueRule::kLetterCode) {
        if (value.number == 0) {  // no letter at all
          out = ExportValue();
          return;
        }
        if (value.number > ' ' && value.number < 0x7F) {
          *formed = static_cast<char>(value.number);
          text(Formed(column, formed + 1));
          return;
        }
      }
      // A stored value without a word, as text, so the column keeps one type.
      text(Formed(column, std::to_chars(formed, formed + 24, value.number).ptr));
      return;
    case FieldValue::Kind::kNone: break;
  }
  out = ExportValue();
}

}  // namespace quillmark
