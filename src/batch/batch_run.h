#pragma once
// The batch commands: a report written to its file (or standard output, or the printer)
// and an export of a report's records, with no terminal at all. They read QUILMARK.CFG as
// the full-screen program does and write exactly what its Printer and File choices write.
// Each returns its exit status (base/exit_status.h says what each means to each command).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "batch/export_fields.h"
#include "batch/export_writer.h"
#include "reports/report_frame.h"
#include "session/board_configuration.h"

namespace quillmark {

// The options about the board that every batch command takes.
struct BoardOptions : BoardChoice {
  bool quiet = false;  // no progress line
};

// "-" for standard output.
inline constexpr std::string_view kStandardOutput = "-";

struct ReportCommand {
  const ReportDescription* report = nullptr;
  std::optional<std::string> output;  // a host path or "-"; none: the report's own file here
  bool to_printer = false;            // the configured printer instead
  bool utf8 = false;                  // the text in UTF-8, not the board's code page 437 bytes
  bool skip_damaged = false;          // leave a damaged record's page out, say so and go on
};

struct ExportCommand {
  const ReportDescription* report = nullptr;  // none: every report (SQLite only)
  ExportFormat format = ExportFormat::kCsv;
  std::optional<std::string> output;  // a host path or "-"; none: standard output
  bool skip_damaged = false;          // report damaged records and go on
  DateForm dates = DateForm::kIso;
  std::vector<std::string> fields;    // the columns, in this order; empty: all of them
  bool csv_header = true;
  bool formula_guard = true;          // CSV: a leading ' before a text a spreadsheet would run
  bool list_fields = false;           // only list the columns, with their types
};

int RunReportCommand(const BoardOptions& board, const ReportCommand& command);
int RunExportCommand(const BoardOptions& board, const ExportCommand& command);
// The reports, one a line (ReportListing, report_names.h), on standard output.
int RunReportListing();

}  // namespace quillmark
