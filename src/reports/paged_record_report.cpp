/*
 * Turns a layout with a single decode function into the two callbacks that the record report frame
 * runs per record, one handing the decoded pages back for the screen and one writing them to the
 * report channel.
 */
#include "reports/paged_record_report.h"

#include <string>

namespace quillmark {

namespace {
constexpr int kPrintedColumn = 10;
}  // namespace

void PrintPagesAsOne(ReportChannel& channel, int title_column, std::string_view title,
                     std::span<const ViewPage> pages) {
  channel.WriteBannerLine();
  channel.EndLine();
  PrintTextLine(channel, title_column, title);
  channel.EndLine();
  for (const ViewPage& page : pages) {
    channel.EndLine();
    PrintTextLine(channel, kPrintedColumn, page.heading);
    channel.EndLine();
    for (const ReportLine& line : page.lines) PrintLine(channel, kPrintedColumn, line);
  }
  channel.WriteFormFeedLine();
}

RecordReportLayout MakePagedRecordReport(const PagedRecordLayout& layout) {
  RecordReportLayout report;
  report.relative_path = layout.relative_path;
  report.record_length = layout.record_length;
  report.output_file_name = layout.output_file_name;
  report.report_title = layout.report_title;
  // Copied out so that the callbacks hold the function pointer itself and can outlive `layout`.
  // The title is captured as a view only, so its characters have to live as long as the report.
  const auto decode = layout.decode;
  report.screen_pages = [decode](ProgramState&, const std::string& record, std::uint64_t n, std::uint64_t count) {
    return decode(record, n, count);
  };
  report.print_page = [decode, column = layout.title_column, title = layout.report_title](
                        ProgramState& state, const std::string& record, std::uint64_t n, std::uint64_t count) {
    // Decoded whole first: a faulty field stops the report before any line of the page.
    const std::vector<ViewPage> pages = decode(record, n, count);
    PrintPagesAsOne(state.Channel(), column, title, pages);
  };
  // The two optional callbacks stay empty, so RunRecordReport skips them for these reports.
  return report;
}

}  // namespace quillmark
