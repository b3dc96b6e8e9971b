#pragma once
// The export forms of a report's records: CSV (RFC 4180: a header row of the column names,
// texts quoted where they must be, quotes doubled, CR LF line ends), JSON Lines (one object
// a record, one record a line) and JSON (one array of those objects). All stream: one
// record is held at a time. SQLite is written by batch/export_sqlite.h.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "batch/export_format.h"
#include "host/output_sink.h"
#include "reports/field_value.h"

namespace quillmark {

class ExportRecordValues;
struct StoredRecord;

// "integer", "boolean", "text", "date", "date-time", "time".
std::string_view ColumnTypeName(ColumnType type);

struct ColumnHead {
  std::string_view name;
  ColumnType type;
  bool record_number = false;  // the column that numbers the records (a database's key)
};

// One value of an exported record: a field's typed value (reports/field_value.h), the
// record's number or a table's value. Every writer hands a text on as UTF-8.
using ExportValue = FieldValue;

class ExportWriter {
 public:
  virtual ~ExportWriter() = default;
  // Once, before the first record: the columns in the order every record gives them.
  virtual void Begin(std::span<const ColumnHead> columns) = 0;
  // One record, a value for each column given to Begin; another count of values is a
  // fault of the program, thrown before anything of the row is written.
  virtual void Write(std::span<const ExportValue> values) = 0;
  // One record as `values` reads it: by default its values as Write takes them; a writer
  // may read the record's bytes straight into its output instead, with the same result.
  virtual void WriteRecord(ExportRecordValues& values, const StoredRecord& stored);
  // Hands on what is still held; before the output is closed. Lines are held and written
  // in large blocks, as a million one-line writes would cost more than the rest.
  virtual void Finish() = 0;
};

struct TextExportOptions {
  bool csv_header = true;     // false: CSV without its header row
  bool formula_guard = true;  // false: CSV texts as they are, for programs (see AppendCsvText)
};

// Writes CSV, JSON Lines or JSON to `sink`, which must outlive the writer. SQLite and HTML,
// whose writers need more than a sink (batch/export_sqlite.h, batch/export_html.h), are a
// fault of the program here.
std::unique_ptr<ExportWriter> MakeTextExportWriter(ExportFormat format, OutputSink& sink,
                                                   TextExportOptions options = {});

// A text that a spreadsheet would take for a formula (it begins with =, +, -, @, a tab or a
// carriage return, after any blanks and no-break spaces, which a spreadsheet may trim) is
// written in CSV with a leading ' so it shows as the text it is.
bool LooksLikeAFormula(std::string_view utf8);

// One CSV text field from code page 437 bytes: as UTF-8, with a leading ' where it would
// look like a formula (unless `formula_guard` is false: the ' keeps a spreadsheet from
// running the text, but a program that reads the CSV takes it for part of the value, so
// "+44 2079460" would differ from the JSON and SQLite exports), in double quotes with its
// quotes doubled where it holds a comma or a quote (CR and LF are glyphs of the code page:
// no line end reaches a field).
void AppendCsvText(std::string& line, std::string_view cp437, bool formula_guard = true);

// A row whose count of values is not the header's: a fault of the program.
void CheckRowWidth(std::size_t values, std::size_t columns);

}  // namespace quillmark
