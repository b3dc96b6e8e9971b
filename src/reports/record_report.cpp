/*
 * Runs a record report from the choice of destination to the last record. RunRecordReport sets the
 * names, asks where to, and enters one of two loops, for the view or for printing. Both number the
 * records from 1 and pass each one, with its number and the count, to the layout's callbacks.
 */
#include "reports/record_report.h"

#include "host/record_file.h"

namespace quillmark {

void ShowNowAndThen(ProgramState& state, std::uint64_t records_done) {
  constexpr std::uint64_t kRecordsBetweenShows = 512;
  if (records_done % kRecordsBetweenShows == 0) state.platform.console.Show(state.screen);
}

namespace {

// Opens the data file named by the report below the home path.
RecordFile OpenReportFile(ProgramState& state, const RecordReportLayout& report) {
  return RecordFile::Open(state.home_path + std::string(report.relative_path), state.platform.current_directory,
                          report.record_length);
}

void ViewRecords(ProgramState& state, const RecordReportLayout& report) {
  DrawViewBox(state);
  const RecordFile file = OpenReportFile(state, report);
  // Taken once, so records appended while the pages are being shown are not visited.
  const std::uint64_t count = file.RecordCount();
  for (std::uint64_t n = 1; n <= count; ++n) {
    // Each record is read only when its turn comes: the BBS may be writing the file.
    const std::vector<ViewPage> pages = report.screen_pages(state, file.ReadRecord(n), n, count);
    if (!ShowViewPages(state, pages)) return;
  }
}

void PrintRecords(ProgramState& state, const RecordReportLayout& report) {
  const RecordFile file = OpenReportFile(state, report);
  const std::uint64_t count = file.RecordCount();
  for (std::uint64_t n = 1; n <= count; ++n) {
    report.print_page(state, file.ReadRecord(n), n, count);
    ShowNowAndThen(state, n);
  }
}

}  // namespace

void RunRecordReport(ProgramState& state, const RecordReportLayout& report) {
  state.OutputFileName = report.output_file_name;
  state.ReportTitle = report.report_title;
  // Without an answer the report ends before its file is opened, though both names stay set.
  const auto destination = AskDestination(state);
  if (!destination) return;
  if (*destination == ReportDestination::kScreen) {
    // Asked before ViewRecords, so a report that ends here draws no view box.
    if (report.ends_before_viewing && report.ends_before_viewing(state)) return;
    ViewRecords(state, report);
    return;
  }
  if (report.before_printing) report.before_printing(state, *destination);
  PrintRecords(state, report);
}

}  // namespace quillmark
