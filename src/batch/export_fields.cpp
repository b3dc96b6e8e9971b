#include "batch/export_fields.h"

#include <algorithm>
#include <new>
#include <numeric>
#include <type_traits>

#include "reports/report_list.h"

namespace quillmark {

static_assert(std::is_trivially_destructible_v<ExportValue>, "a value is made in place over the one before");

static_assert(kMostIsoDateBytes <= kMostFormedValueBytes, "a date is formed in a value's room");

namespace {

bool IsDateOrTime(ColumnType type) {
  return type == ColumnType::kDate || type == ColumnType::kDateTime || type == ColumnType::kTime;
}

// A date or time column is text when the stored dates are exported as stored.
ColumnType TypeOfLine(const LineLayout& line, DateForm dates) {
  const ColumnType type = line.rule.type;
  return IsDateOrTime(type) && dates == DateForm::kStored ? ColumnType::kText : type;
}

// A line's label without its leader dots and colon: "Birth Date".
std::string LabelOf(const LineLayout& line) {
  const std::string_view label = line.label;
  const auto end = label.find_last_not_of(".: ");
  return std::string(label.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// "TimePerDay" as "Time Per Day".
std::string InWords(std::string_view name) {
  std::string words;
  for (const char c : name) {
    if (c >= 'A' && c <= 'Z' && !words.empty()) words += ' ';
    words += c;
  }
  return words;
}

// Of the Users report, what a caller did on the board and the names he goes by.
constexpr std::string_view kPublicUserColumns[] = {"Record",        "UserName",       "Alias",
                                                   "LastCallTime",  "TotalCalls",     "MessagesPosted",
                                                   "FilesUploaded", "FilesDownloaded"};
}  // namespace

std::string ColumnSource(const ExportColumn& column) {
  if (!column.line) {
    if (column.source == ExportColumn::Source::kRecordNumber) return "the record's number, counted from 1";
    return "column " + std::to_string(column.table_value + 1) + " of the table";
  }
  std::string source = LabelOf(*column.line);
  if (column.type == ColumnType::kBoolean) source += " (true: " + std::string(column.line->rule.true_word) + ")";
  if (!column.line->rule.value_note.empty()) source += " (" + std::string(column.line->rule.value_note) + ")";
  return source;
}

std::string ColumnHeading(const ExportColumn& column) {
  if (!column.line) return InWords(column.name);
  std::string heading = LabelOf(*column.line);
  const std::string_view true_word = column.line->rule.true_word;
  if (column.type == ColumnType::kBoolean && true_word != "Yes") heading += ": " + std::string(true_word);
  return heading;
}

std::span<const std::string_view> PublicColumnNames(const ReportDescription& report) {
  if (&report == &kUsersReport) return kPublicUserColumns;
  return {};
}

std::string ColumnListing(std::span<const ExportColumn> columns) {
  // The names take 25 columns, or one more than the longest name of the list.
  std::size_t name_width = 25;
  for (const ExportColumn& column : columns) name_width = std::max(name_width, column.name.size() + 1);
  constexpr std::size_t kTypeWidth = 10;
  std::string listing;
  for (const ExportColumn& column : columns) {
    std::string line(column.name);
    line.resize(name_width, ' ');
    line += ColumnTypeName(column.type);
    line.resize(name_width + kTypeWidth, ' ');
    listing += line + ColumnSource(column) + "\n";
  }
  return listing;
}

std::vector<ExportColumn> ExportColumnsOf(const ReportDescription& report, DateForm dates) {
  std::vector<ExportColumn> columns = {{kRecordColumnName, ColumnType::kInteger}};
  if (report.data.shape == DataShape::kCommaTable) {
    const std::span<const TableColumn> table = report.data.table_columns;
    for (std::size_t i = 0; i < table.size(); ++i) {
      columns.push_back({table[i].field_name, table[i].type, ExportColumn::Source::kTableValue, nullptr, i, &table[i]});
    }
    return columns;
  }
  const std::span<const LineLayout> fields = report.data.fields;
  std::vector<std::size_t> order(fields.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return fields[a].rule.offset < fields[b].rule.offset; });
  for (const std::size_t line : order) {
    if (fields[line].rule.secret) continue;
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

const CalendarDate& ExportRecordValues::TodayOf(const StoredRecord& stored) {
  if (stored.today != today_text_) {
    today_text_ = stored.today;
    if (const auto today = DateOfDateText(stored.today)) today_ = *today;
  }
  return today_;
}

void ExportWriter::WriteRecord(ExportRecordValues& values, const StoredRecord& stored) { Write(values.Of(stored)); }

std::span<const ExportValue> ExportRecordValues::Of(const StoredRecord& stored) {
  TodayOf(stored);
  unreadable_in_record_ = 0;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const ExportColumn& column = columns_[i];
    switch (column.source) {
      case ExportColumn::Source::kRecordNumber:
        values_[i] = ExportValue::Number(static_cast<long long>(stored.at.number));
        break;
      case ExportColumn::Source::kLine: PutValueOfLine(i, stored, values_[i]); break;
      case ExportColumn::Source::kTableValue:
        values_[i] =
            column.table_value < stored.row.size() ? column.table_column->value_of(stored.row[column.table_value])
                                                : ExportValue();
        break;
    }
  }
  unreadable_dates_ += unreadable_in_record_;
  return values_;
}

void ExportRecordValues::PutValueOfLine(std::size_t column, const StoredRecord& stored, ExportValue& out) {
  const LineLayout& line = *columns_[column].line;
  char* const formed = formed_[column].data();
  // Made in place (a value is trivially destroyed): a value formed elsewhere and copied in
  // stalls on reading back as a whole what was stored in parts.
  ::new (&out) ExportValue(ValueOfLine(line, stored.record, stored.today, formed));
  const ColumnType type = columns_[column].type;
  if (out.kind != ExportValue::Kind::kText || !IsDateOrTime(type)) return;
  const char* end = PutIsoDate(out.text, line.rule.date, today_, formed);
  if (!end && !out.text.empty()) ++unreadable_in_record_;
  out = end ? ExportValue::Text(Formed(column, end)) : ExportValue();
}

}  // namespace quillmark
