#pragma once
// Which columns an export writes, in which order, with which type, and each record's values
// for them. The values come from the record bytes by the rules the report's display texts
// come from (reports/fields.h), never from the texts themselves.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/export_writer.h"
#include "batch/iso_dates.h"
#include "reports/report_frame.h"

namespace quillmark {

// How the stored dates are exported: as ISO 8601, or as the text the board stored.
enum class DateForm { kIso, kStored };

// The record number column that comes first in every export: counted from 1 as the screen
// counts ("User 3 of 25"), so rows match the screen even after records are skipped.
inline constexpr std::string_view kRecordColumnName = "Record";

struct ExportColumn {
  enum class Source : std::uint8_t { kRecordNumber, kLine, kTableValue };
  std::string_view name;
  ColumnType type;
  Source source = Source::kRecordNumber;
  const LineLayout* line = nullptr;  // kLine: the layout line it comes from
  std::size_t table_value = 0;       // kTableValue: which of a row's values
  const TableColumn* table_column = nullptr;  // kTableValue: the table's column it is
};

// The report line a column comes from, for --list-fields and the manual page: its label
// without the leader dots ("Birth Date"), and for a boolean the word its line shows for
// true ("MultiNode Chat Status (true: Unavailable)"); Record and the table's columns by
// their numbers; a value that is not what its line shows says what it is ("Number of Files
// DL Today (as stored)").
std::string ColumnSource(const ExportColumn& column);

// A column's heading on a web page: its report line's label without the leader dots ("Time
// of Last Call"), and for a boolean whose true is not the line's Yes the word its line
// shows for true ("MultiNode Chat Status: Unavailable"); Record and the table's columns
// by their names in words ("Time Per Day").
std::string ColumnHeading(const ExportColumn& column);

// The columns a public page shows of a report unless --fields names others: of the Users
// report the name, the alias and what the caller did on the board, nothing that tells
// more of the person (telephone, birth date, city, security level); of every other report
// all of them (none named here).
std::span<const std::string_view> PublicColumnNames(const ReportDescription& report);

// The columns one a line: name, type and the report line it comes from, in columns
// ("BirthDate                date      Birth Date"), for --list-fields and the manual page.
std::string ColumnListing(std::span<const ExportColumn> columns);

// Every column of a report's export: Record, then the fields by their place in the record
// (the report shows its lines in an order of its own), the password left out (an export
// never carries it, not even masked); a table's columns as its description lists them, in
// the order a row's values are written.
std::vector<ExportColumn> ExportColumnsOf(const ReportDescription& report, DateForm dates = DateForm::kIso);

// The columns named in `names`, in that order; the first name that is no column's, when
// one is not.
std::optional<std::string> ChooseColumns(std::vector<ExportColumn>& columns, std::span<const std::string> names);

// The heads the writers take: names, types, and which column numbers the records.
std::vector<ColumnHead> ColumnHeadsOf(std::span<const ExportColumn> columns);

// One record's (or row's) values for a list of columns. The values point into the record,
// the code tables and texts formed here: they hold until the next record.
class ExportRecordValues {
 public:
  ExportRecordValues(std::vector<ExportColumn> columns, DateForm dates);

  std::span<const ExportColumn> Columns() const { return columns_; }
  // A record's values; a damaged text field is a DamagedRecord that names it, before any
  // value of the record is used.
  std::span<const ExportValue> Of(const StoredRecord& stored);
  // How many stored dates (and times) of the records given whole so far held a text that
  // could not be read as one, and were left null; an empty one is no date, not counted.
  std::uint64_t UnreadableDates() const { return unreadable_dates_; }

  // For the writers that read a record straight from its bytes (batch/export_row_form.h):
  // the current date of its output, and the count of a whole record's unreadable dates.
  const CalendarDate& TodayOf(const StoredRecord& stored);
  void AddUnreadableDates(std::uint64_t count) { unreadable_dates_ += count; }

 private:
  // Written in place: a value returned and then copied costs a stall per value, as its
  // parts are stored one by one and read back whole.
  void PutValueOfLine(std::size_t column, const StoredRecord& stored, ExportValue& value);
  std::string_view Formed(std::size_t column, const char* end) const {
    return {formed_[column].data(), static_cast<std::size_t>(end - formed_[column].data())};
  }

  std::vector<ExportColumn> columns_;
  DateForm dates_;
  std::vector<ExportValue> values_;
  std::vector<std::array<char, kMostFormedValueBytes>> formed_;  // per column: a date, a code's stored value
  std::string today_text_;
  CalendarDate today_ = {1980, 1, 1};
  std::uint64_t unreadable_dates_ = 0;
  std::uint64_t unreadable_in_record_ = 0;  // counted once the record is whole
};

}  // namespace quillmark
