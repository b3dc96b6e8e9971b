#pragma once
// The one frame every report runs in. A report is a ReportDescription: its names, how it
// opens its data (file number 1), how one record becomes its display texts, its screen
// pages, its printed lines and two optional hooks. RunReport does the rest, in the same
// order for every report:
//   1. OutputFileName and ReportTitle set; the configuration record of System and Node read
//      and decoded, so a damaged field ends the report before anything is asked;
//   2. AskDestination;
//   3. Screen: the before-view hook, the view box, the data opened, then the pages of each
//      record (or the table's rows, a page at a time) until the exit key or the last page;
//   4. Printer or File: the before-printing hook, the data opened, the lines that come once,
//      then every record's printed lines, first to last.
// The main loop then runs EndReport. Each record is read only when its turn comes (the BBS
// may be writing the file) and decoded whole before anything of it is output; a damaged
// text field becomes "USERS.DAT record 17 is damaged" / "its User Name has no end (no NUL
// byte)".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/clock.h"
#include "host/text_reader.h"
#include "reports/fields.h"
#include "session/ask_destination.h"
#include "session/program_state.h"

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
  // table's values are named by its own list.
  std::span<const HeadingForm> headings = {};
  std::span<const LineLayout> fields = {};
  // The table: the texts of the next row.
  RecordTexts (*decode_row)(CommaValueReader& table) = nullptr;
};

// The texts the view shows of one record: `today` is the current date text.
RecordTexts DecodeRecordTexts(const ReportData& data, std::string_view record, RecordPosition at,
                              std::string_view today);

// A screen page of a record: a heading on row 4, then `line_count` lines from `first_line`
// (counted from 0) on rows 6 onwards.
struct ViewPageForm {
  std::size_t heading;
  std::size_t first_line;
  std::size_t line_count;
};

// A text the table's view writes on every page.
struct ViewText {
  CellPosition position;
  std::string_view text;
};

struct ViewForm {
  // The record reports: the pages every record is shown on.
  std::span<const ViewPageForm> record_pages = {};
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
  bool (*before_view)(ProgramState& state) = nullptr;
  // Before the printed output, once the report channel is open (the Users report's
  // notice while it saves to a file).
  void (*before_printing)(ProgramState& state, ReportDestination destination) = nullptr;
};

// The whole report, from its names to its last line.
void RunReport(ProgramState& state, const ReportDescription& report);

// For runs without a terminal. Told after each record or row: how many are done, of how
// many (0 for the table, whose length in rows is not known before its end).
using RecordProgress = std::function<void(std::uint64_t done, std::uint64_t count)>;

// The printed lines alone, exactly as the Printer and File choices write them, with no
// prompt and nothing on the screen: `open_channel` opens the report channel at the point
// where AskDestination would have (after the configuration record is decoded, before any
// other data file is opened).
void PrintReport(ProgramState& state, const ReportDescription& report, const std::function<void()>& open_channel,
                 const RecordProgress& progress = {});

// Every record's (or row's) texts in turn, first to last, decoded as the report does and
// read as its printed output reads them (by windows, waiting for no key). A damaged record
// goes to `damaged`, which throws to stop or returns to go on with the next record.
void ForEachRecord(ProgramState& state, const ReportDescription& report,
                   const std::function<void(const RecordTexts&)>& each,
                   const std::function<void(const DamagedRecord&)>& damaged, const RecordProgress& progress = {});

// The data file's own name, the last part of its path: "\MWORK\USERS.DAT" gives "USERS.DAT".
std::string_view DataFileName(std::string_view relative_path);

}  // namespace quillmark
