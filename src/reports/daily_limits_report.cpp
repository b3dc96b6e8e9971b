// The daily-limits report: the comma-separated table of limits per security level,
// printed as one table or shown ten rows a page.
#include <array>
#include <string>

#include "host/text_reader.h"
#include "reports/daily_limit_row.h"
#include "reports/empty_file_notice.h"
#include "reports/record_report.h"
#include "reports/reports.h"
#include "reports/report_view.h"
#include "session/ask_destination.h"

namespace quillmark {

namespace {

constexpr std::string_view kRelativePath = "\\MWORK\\DLIMITS.DAT";
constexpr std::string_view kHeading = "Daily Limits Information";

// The screen puts one more blank before "Files", so its last two columns sit one further
// right than on paper.
struct TableForm {
  std::string_view header_top;
  std::string_view header_bottom;
  std::array<int, 6> columns;
};

constexpr TableForm kPrintedForm = {
    "Security  Time      Calls     Time      Files     Bytes",
    "Level     Per Day   Per Day   Per Call  Per Day   Per Day",
    {10, 20, 30, 40, 50, 60},
};

constexpr TableForm kScreenForm = {
    "Security  Time      Calls     Time       Files     Bytes",
    "Level     Per Day   Per Day   Per Call   Per Day   Per Day",
    {8, 18, 28, 38, 49, 59},
};

constexpr int kFirstPageRow = 9;
constexpr int kLastPageRow = 18;  // ten rows a page

CommaValueReader OpenTable(ProgramState& state) {
  return CommaValueReader::Open(state.home_path + std::string(kRelativePath), state.platform.current_directory);
}

void PrintTable(ProgramState& state) {
  // Opened before anything is written: a missing table leaves the report file empty.
  CommaValueReader reader = OpenTable(state);
  ReportChannel& channel = state.Channel();
  const int column = kPrintedForm.columns.front();
  PrintTextLine(channel, column, kHeading);
  channel.EndLine();
  PrintTextLine(channel, column, kPrintedForm.header_top);
  PrintTextLine(channel, column, kPrintedForm.header_bottom);
  channel.EndLine();
  for (std::uint64_t rows = 1; !reader.AtEnd(); ++rows) {
    const DailyLimitRow row = ReadDailyLimitRow(reader);
    for (std::size_t i = 0; i < row.values.size(); ++i) {
      channel.MoveToColumn(kPrintedForm.columns[i]);
      channel.WriteText(row.values[i]);
    }
    channel.EndLine();
    ShowNowAndThen(state, rows);
  }
}

// The printer's column rule on the screen: blanks up to the column, or, when the cursor
// is already past it, the next row first.
void MoveToScreenColumn(TextScreen& screen, int column) {
  if (screen.CursorColumn() > column) screen.EndLine();
  if (screen.CursorColumn() < column) screen.Write(std::string(static_cast<std::size_t>(column - screen.CursorColumn()), ' '));
}

void WriteScreenRow(ProgramState& state, int screen_row, const DailyLimitRow& row) {
  WriteViewText(state, screen_row, kScreenForm.columns.front(), row.values.front());
  for (std::size_t i = 1; i < row.values.size(); ++i) {
    MoveToScreenColumn(state.screen, kScreenForm.columns[i]);
    state.screen.Write(row.values[i]);
  }
}

void ViewTable(ProgramState& state) {
  // The notice box is one column wider than the prompt box it covers.
  if (ShowedNothingToView(state, kRelativePath, 64, "DLIMITS.DAT ")) return;
  DrawViewBox(state);
  CommaValueReader reader = OpenTable(state);
  const int column = kScreenForm.columns.front();
  WriteViewText(state, 4, column, kHeading);
  WriteViewText(state, 6, column, kScreenForm.header_top);
  WriteViewText(state, 7, column, kScreenForm.header_bottom);
  for (;;) {
    for (int screen_row = kFirstPageRow; screen_row <= kLastPageRow && !reader.AtEnd(); ++screen_row) {
      // The row is read whole before any of it is shown: a short row shows nothing.
      const DailyLimitRow row = ReadDailyLimitRow(reader);
      WriteScreenRow(state, screen_row, row);
    }
    WriteExitHint(state);
    if (WaitForExitKey(state) || reader.AtEnd()) return;
    BlankViewRows(state, kFirstPageRow, kLastPageRow);
  }
}

}  // namespace

void RunDailyLimitsReport(ProgramState& state) {
  state.OutputFileName = "DLIMITS.TXT";
  state.ReportTitle = "Velbox Daily Limits Information";
  const auto destination = AskDestination(state);
  if (!destination) return;
  if (*destination == ReportDestination::kScreen) {
    ViewTable(state);
  } else {
    PrintTable(state);
  }
}

}  // namespace quillmark
