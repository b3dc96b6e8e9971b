#include "reports/system_node_report.h"

#include <string>
#include <vector>

#include "base/ascii_text.h"
#include "host/record_file.h"
#include "reports/report_view.h"
#include "session/ask_destination.h"

namespace quillmark {

namespace {

// Printed value lines: the label in column 10, the value straight after it.
constexpr int kPrintedLabelColumn = 10;

// On screen a line starts in column 8 and must end by column 74, inside the frame: a longer
// value (only the Node's Initialization String can be) would start on the next row, over
// the frame and the desktop, and the following line would be written over it.
constexpr std::size_t kViewLineRoom = 74 - 8 + 1;

ReportLine FittedToTheViewBox(ReportLine line) {
  const std::size_t room = line.label.size() < kViewLineRoom ? kViewLineRoom - line.label.size() : 0;
  if (line.value.size() > room) line.value.resize(room);
  return line;
}

std::vector<ViewPage> SplitIntoPages(const ConfigurationReportLayout& report, const std::vector<ReportLine>& lines) {
  std::vector<ViewPage> pages;
  std::size_t next = 0;
  for (const int count : report.lines_per_page) {
    ViewPage page{std::string(report.page_title), {}};
    for (int i = 0; i < count && next < lines.size(); ++i) page.lines.push_back(FittedToTheViewBox(lines[next++]));
    pages.push_back(std::move(page));
  }
  return pages;
}

void ShowOnScreen(ProgramState& state, const ConfigurationReportLayout& report, const std::vector<ReportLine>& lines) {
  DrawViewBox(state);
  // The exit key ends the view on any page; the last page ends it on any key.
  ShowViewPages(state, SplitIntoPages(report, lines));
}

void PrintPage(ReportChannel& channel, const ConfigurationReportLayout& report, const std::vector<ReportLine>& lines) {
  channel.WriteBannerLine();
  channel.EndLine();
  PrintTextLine(channel, report.printed_title_column, report.page_title);
  channel.EndLine();
  channel.EndLine();
  for (const ReportLine& line : lines) PrintLine(channel, kPrintedLabelColumn, line);
  channel.WriteFormFeedLine();
}

}  // namespace

void RunConfigurationReport(ProgramState& state, const ConfigurationReportLayout& report) {
  state.OutputFileName = report.output_file_name;
  state.ReportTitle = report.report_title;
  // File number 1: open until the report returns, however it ends.
  const RecordFile data = RecordFile::Open(state.home_path + std::string(report.relative_path),
                                           state.platform.current_directory, report.record_length);
  // Every display text is formed before the prompt, so a text field without its NUL ends
  // the report before anything is asked or output.
  const std::vector<ReportLine> lines = DecodeLines(report.lines, data.ReadRecord(1));

  if (!AskDestination(state)) return;
  if (state.Destination.UpperCased() == OrdinaryKey('S')) {
    ShowOnScreen(state, report, lines);
  } else {
    PrintPage(state.Channel(), report, lines);
  }
}

}  // namespace quillmark
