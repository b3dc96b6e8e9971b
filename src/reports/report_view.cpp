#include "reports/report_view.h"

#include "screen/toolkit.h"

namespace quillmark {

void DrawViewBox(ProgramState& state) {
  DrawDesktop(state.screen);
  DrawBox(state.screen, 6, 3, 76, 22, kViewForeground, kViewBackground);
}

void WriteViewText(ProgramState& state, int row, int column, std::string_view text) {
  state.screen.SetCursorVisible(false);
  WriteAt(state.screen, row, column, kViewForeground, kViewBackground, text);
}

void BlankViewRows(ProgramState& state, int first_row, int last_row) {
  const std::string blanks(67, ' ');
  for (int row = first_row; row <= last_row; ++row) WriteViewText(state, row, 8, blanks);
}

void WriteViewLine(ProgramState& state, int row, const ReportLine& line) {
  WriteViewText(state, row, 8, line.label);
  state.screen.SetColour(kViewForeground, kViewBackground);
  state.screen.Write(line.value);
}

void WriteExitHint(ProgramState& state) { WriteViewText(state, 21, 34, "<F10> - Exit"); }

bool WaitForExitKey(ProgramState& state) { return state.WaitForKey().UpperCased() == keys::kF10; }

bool ShowViewPages(ProgramState& state, std::span<const ViewPage> pages) {
  for (const ViewPage& page : pages) {
    BlankViewRows(state, 4, 18);
    WriteViewText(state, 4, 8, page.heading);
    int row = 6;
    for (const ReportLine& line : page.lines) WriteViewLine(state, row++, line);
    WriteExitHint(state);
    if (WaitForExitKey(state)) return false;
  }
  return true;
}

void ShowNothingToView(ProgramState& state, int box_right, std::string_view red_file_name) {
  TextScreen& screen = state.screen;
  DrawBox(screen, 18, 11, box_right, 13, 0, 7);
  WriteAt(screen, 12, 21, 0, 7, "Nothing to view in the ");
  WriteAt(screen, 12, 44, 4, 7, red_file_name);
  WriteAt(screen, 12, 44 + static_cast<int>(red_file_name.size()), 0, 7, "file!");
  state.WaitForKey();
}

void PrintLine(ReportChannel& channel, int column, const ReportLine& line) {
  channel.WriteLine(column, {line.label, line.value});
}

void PrintTextLine(ReportChannel& channel, int column, std::string_view text) { channel.WriteLine(column, {text}); }

std::string RecordHeading(std::string_view label, std::uint64_t number, std::uint64_t count) {
  std::string heading(label);
  // Record numbers come from a file length, so they fit a long long.
  AppendShortNumberText(heading, static_cast<long long>(number));
  heading.append(" of");
  AppendShortNumberText(heading, static_cast<long long>(count));
  return heading;
}

}  // namespace quillmark
