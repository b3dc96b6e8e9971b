#include "reports/record_report.h"

namespace quillmark {

void ShowNowAndThen(ProgramState& state, std::uint64_t records_done) {
  constexpr std::uint64_t kRecordsBetweenShows = 512;
  if (records_done % kRecordsBetweenShows == 0) state.platform.console.Show(state.screen);
}

RecordFile OpenReportFile(ProgramState& state, const RecordReportSpec& spec) {
  return RecordFile::Open(state.home_path + std::string(spec.relative_path), state.platform.current_directory,
                          spec.record_length);
}

void ViewRecords(ProgramState& state, const RecordReportSpec& spec) {
  DrawViewBox(state);
  const RecordFile file = OpenReportFile(state, spec);
  const std::uint64_t count = file.RecordCount();
  for (std::uint64_t n = 1; n <= count; ++n) {
    // Each record is read only when its turn comes: the BBS may be writing the file.
    const std::vector<ViewPage> pages = spec.screen_pages(state, file.ReadRecord(n), n, count);
    if (!ShowViewPages(state, pages)) return;
  }
}

void PrintRecords(ProgramState& state, const RecordReportSpec& spec) {
  const RecordFile file = OpenReportFile(state, spec);
  const std::uint64_t count = file.RecordCount();
  for (std::uint64_t n = 1; n <= count; ++n) {
    spec.print_page(state, file.ReadRecord(n), n, count);
    ShowNowAndThen(state, n);
  }
}

void RunRecordReport(ProgramState& state, const RecordReportSpec& spec) {
  state.OutputFileName = spec.output_file_name;
  state.ReportTitle = spec.report_title;
  const auto destination = AskDestination(state);
  if (!destination) return;
  if (*destination == ReportDestination::kScreen) {
    ViewRecords(state, spec);
    return;
  }
  if (spec.before_printing) spec.before_printing(state, *destination);
  PrintRecords(state, spec);
}

}  // namespace quillmark
