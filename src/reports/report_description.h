#pragma once
// What a report is, as data: its names, how it opens its data file, how one
// record becomes its display texts, its screen pages, its printed lines and two optional
// hooks. Each report is one ReportDescription, in its own file and named by the report
// list (report_list.h); the frame (report_frame.h) runs them all, and the printed lines
// are formed by record_printing.h.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/text_reader.h"
#include "reports/fields.h"
#include "screen/cell_position.h"
#include "session/ask_destination.h"
#include "session/program_state.h"
#include "session/report_run.h"

namespace quillmark {

// Where a record stands in its file: record `number` (from 1) of `count`.
struct RecordPosition {
  std::uint64_t number;
  std::uint64_t count;
};

// Every display text of one record, or of one row of the table, as the view shows them.
struct RecordTexts {
  std::vector<std::string> headings;  // what the view pages and the printed lines head with
  std::vector<ReportLine> lines;      // the labelled lines (the table: the row's values)
};

// A value of the table by its place in a row: its name in the record layouts (an export's
// column name), its typed value read from the value as written, and its column's type.
struct TableColumn {
  std::string_view field_name;
  FieldValue (*value_of)(std::string_view written);
  ColumnType type = ColumnType::kInteger;
};

// How a report reads its data file.
enum class DataShape {
  kRecords,              // fixed-length records, first to last
  kConfigurationRecord,  // record 1 alone, read and decoded before the prompt
  kCommaTable,           // rows of comma-separated values, to the end of the file
};

// A record heading: `text`; when numbered, the record's number text, "of" and the short
// number text of the count ("User 1 of 12"); then `after_number`; then, when set, the
// display text of the record's line `value_of_line` ("Other Paths - " and the area's
// description).
struct HeadingForm {
  static constexpr std::size_t kNoLine = std::numeric_limits<std::size_t>::max();
  std::string_view text;
  bool numbered = false;
  std::string_view after_number = {};
  std::size_t value_of_line = kNoLine;
};

struct ReportData {
  DataShape shape;
  std::string_view relative_path;  // joined to the home path as it stands: "\MWORK\USERS.DAT"
  std::size_t record_length = 0;   // the record files only
  // The record files: the headings and the record layout of a record's labelled lines, in
  // their order, as rules (field names, labels, how each value is decoded). The view, the
  // printed output and the exports form every text from these (reports/fields.h), so they
  // never differ; the printed output forms them straight in the report channel. The
  // table's values are named by its columns.
  std::span<const HeadingForm> headings = {};
  std::span<const LineLayout> fields = {};
  // The table: its values by their place in a row (a row is that many values, as written),
  // and the text a value is shown as.
  std::span<const TableColumn> table_columns = {};
  std::string (*shown_value)(std::string_view written) = nullptr;
};

// The lines of one record the view box holds on a page: rows 6 to 18.
inline constexpr std::size_t kViewPageLines = 13;

// Where a record's view begins a page before the box is full: at line `first_line`
// (counted from 0), headed from there on by heading `heading`.
struct ViewPageBreak {
  std::size_t first_line;
  std::size_t heading;
};

// A text the table's view writes on every page.
struct ViewText {
  CellPosition position;
  std::string_view text;
};

struct ViewForm {
  // The record reports: every line of the record, in its order, on pages of up to
  // kViewPageLines lines under heading 0 (row 4), a new page also at each break. The pages
  // come from the record's lines, so every line the printed output has is on one of them.
  std::span<const ViewPageBreak> page_breaks = {};
  // Values cut where the line would leave the box (System, Node: a long modem string).
  bool values_cut_to_box = false;
  // The table: its texts, then up to `rows_per_page` rows from `first_row`, each row's
  // values at `columns` (the printer's column rule, on the screen).
  std::span<const ViewText> table_texts = {};
  Row first_row = Row(0);
  int rows_per_page = 0;
  std::span<const Column> columns = {};
};

// One line of printed output, as a table entry.
struct PrintedLine {
  enum class Kind {
    kBanner,         // 17 blanks and the program banner
    kEmpty,          // a line end alone
    kText,           // `text` at `column`
    kTextAndDate,    // `text` and the current date text at `column`
    kHeading,        // heading number `first` of the record at `column`
    kLines,          // `count` of the record's lines from `first`, each at `column`
    kValuesAtColumns,  // the record's values on one line, each at its column of `columns`
    kFormFeed,       // the form-feed line that ends a page
  };
  Kind kind;
  int column = 1;
  std::string_view text = {};
  std::size_t first = 0;
  std::size_t count = 0;
  std::span<const int> columns = {};
};

namespace printed {
inline constexpr std::size_t kToTheEnd = std::numeric_limits<std::size_t>::max();
constexpr PrintedLine Banner() { return {PrintedLine::Kind::kBanner}; }
constexpr PrintedLine Empty() { return {PrintedLine::Kind::kEmpty}; }
constexpr PrintedLine Text(int column, std::string_view text) { return {PrintedLine::Kind::kText, column, text}; }
constexpr PrintedLine TextAndDate(int column, std::string_view text) {
  return {PrintedLine::Kind::kTextAndDate, column, text};
}
constexpr PrintedLine Heading(int column, std::size_t heading) {
  return {PrintedLine::Kind::kHeading, column, {}, heading};
}
constexpr PrintedLine Lines(int column, std::size_t first = 0, std::size_t count = kToTheEnd) {
  return {PrintedLine::Kind::kLines, column, {}, first, count};
}
constexpr PrintedLine ValuesAtColumns(std::span<const int> columns) {
  return {PrintedLine::Kind::kValuesAtColumns, 1, {}, 0, 0, columns};
}
constexpr PrintedLine FormFeed() { return {PrintedLine::Kind::kFormFeed}; }
}  // namespace printed

struct PrintedForm {
  std::span<const PrintedLine> before_records = {};  // once, before the first record
  std::span<const PrintedLine> each_record;           // for every record, in order
};

struct ReportDescription {
  std::string_view output_file_name;  // in the current directory: "USERS.TXT"
  std::string_view report_title;      // on the status line during the report
  ReportData data;
  ViewForm view;
  PrintedForm printed;
  // Before the view: true when it ended the report itself (the nothing-to-view box).
  bool (*before_view)(ProgramState& state, const ReportRun& run) = nullptr;
  // Before the printed output, once the run's channel is open (the Users report's notice
  // while it saves to a file).
  void (*before_printing)(ProgramState& state, const ReportRun& run, ReportDestination destination) = nullptr;
};

}  // namespace quillmark
