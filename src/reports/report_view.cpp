#include "reports/report_view.h"

#include "host/record_file.h"
#include "screen/toolkit.h"

namespace quillmark {

namespace {
// A view line starts in column 8 and must end by column 74, inside the frame.
constexpr std::size_t kViewLineRoom = 74 - 8 + 1;
}  // namespace

void DrawViewBox(ProgramState& state) {
  DrawDesktop(state.screen);
  DrawBox(state.screen, 6, 3, 76, 22, kViewForeground, kViewBackground);
}

void WriteViewText(ProgramState& state, int row, int column, std::string_view text) {
  state.screen.SetCursorVisible(false);
  WriteAt(state.screen, row, column, kViewForeground, kViewBackground, text);
}

void BlankViewRows(ProgramState& state, int first_row, int last_row) {
  const std::string blanks(kViewLineRoom, ' ');
  for (int row = first_row; row <= last_row; ++row) WriteViewText(state, row, 8, blanks);
}

void WriteViewLine(ProgramState& state, int row, const ReportLine& line, bool cut_to_box) {
  std::string_view value = line.value;
  // A longer value would start on the next row, over the frame and the desktop, and the
  // following line would be written over it.
  if (cut_to_box) value = value.substr(0, line.label.size() < kViewLineRoom ? kViewLineRoom - line.label.size() : 0);
  WriteViewText(state, row, 8, line.label);
  state.screen.SetColour(kViewForeground, kViewBackground);
  state.screen.Write(value);
}

void WriteViewValues(ProgramState& state, int row, std::span<const int> columns, std::span<const ReportLine> values) {
  TextScreen& screen = state.screen;
  WriteViewText(state, row, columns.front(), values.front().value);
  for (std::size_t i = 1; i < columns.size(); ++i) {
    if (screen.CursorColumn() > columns[i]) screen.EndLine();
    if (screen.CursorColumn() < columns[i]) {
      screen.Write(std::string(static_cast<std::size_t>(columns[i] - screen.CursorColumn()), ' '));
    }
    screen.Write(values[i].value);
  }
}

void WriteExitHint(ProgramState& state) { WriteViewText(state, 21, 34, "<F10> - Exit"); }

bool WaitForExitKey(ProgramState& state) { return state.WaitForKey().UpperCased() == keys::kF10; }

void ShowNothingToView(ProgramState& state, int box_right, std::string_view red_file_name) {
  TextScreen& screen = state.screen;
  DrawBox(screen, 18, 11, box_right, 13, 0, 7);
  WriteAt(screen, 12, 21, 0, 7, "Nothing to view in the ");
  WriteAt(screen, 12, 44, 4, 7, red_file_name);
  WriteAt(screen, 12, 44 + static_cast<int>(red_file_name.size()), 0, 7, "file!");
  state.WaitForKey();
}

bool ShowedNothingToView(ProgramState& state, std::string_view relative_path, int box_right,
                         std::string_view red_file_name) {
  const std::uint64_t length =
      RecordFile::Open(state.home_path + std::string(relative_path), state.platform.current_directory, 1)
          .LengthInBytes();
  if (length != 0) return false;
  ShowNothingToView(state, box_right, red_file_name);
  return true;
}

std::string RecordHeading(std::string_view label, std::uint64_t number, std::uint64_t count) {
  std::string heading(label);
  // Record numbers come from a file length, so they fit a long long.
  AppendShortNumberText(heading, static_cast<long long>(number));
  heading.append(" of");
  AppendShortNumberText(heading, static_cast<long long>(count));
  return heading;
}

}  // namespace quillmark
