#include "reports/report_view.h"

#include <algorithm>

#include "host/dos_path.h"
#include "host/record_file.h"
#include "screen/toolkit.h"

namespace quillmark {

namespace {
// A view line starts in column 8 and must end by column 74, inside the frame.
constexpr Column kViewLineStart(8);
// Both ends count, so columns 8 to 74 hold 67 characters.
constexpr std::size_t kViewLineRoom = 74 - 8 + 1;
}  // namespace

std::vector<RecordViewPage> RecordViewPages(std::span<const ViewPageBreak> breaks, std::size_t line_count) {
  std::vector<RecordViewPage> pages;
  std::size_t heading = 0;
  auto next_break = breaks.begin();
  for (std::size_t first = 0; first < line_count;) {
    // A break at or before this line heads the page; one beyond it ends the page early.
    while (next_break != breaks.end() && next_break->first_line <= first) heading = (next_break++)->heading;
    std::size_t end = std::min(first + kViewPageLines, line_count);
    if (next_break != breaks.end()) end = std::min(end, next_break->first_line);
    pages.push_back({heading, first, end - first});
    first = end;
  }
  return pages;
}

void DrawViewBox(ProgramState& state) {
  DrawDesktop(state.screen);
  DrawBox(state.screen, {{Row(3), Column(6)}, {Row(22), Column(76)}}, colour::kReportView);
}

void WriteViewText(ProgramState& state, CellPosition position, std::string_view text) {
  state.screen.SetCursorVisible(false);
  WriteAt(state.screen, position, colour::kReportView, text);
}

void BlankViewRows(ProgramState& state, Row first, Row last) {
  const std::string blanks(kViewLineRoom, ' ');
  for (Row row = first; row <= last; ++row) WriteViewText(state, {row, kViewLineStart}, blanks);
}

// When cut, a label of 20 bytes leaves 67 - 20 = 47 for the value. A label of 67 or more leaves 0;
// testing before subtracting keeps the unsigned difference from wrapping round.
void WriteViewLine(ProgramState& state, Row row, const ReportLine& line, bool cut_to_box) {
  std::string_view value = line.value;
  // A longer value would start on the next row, over the frame and the desktop, and the
  // following line would be written over it.
  if (cut_to_box) value = value.substr(0, line.label.size() < kViewLineRoom ? kViewLineRoom - line.label.size() : 0);
  WriteViewText(state, {row, kViewLineStart}, line.label);
  state.screen.SetColour(colour::kReportView);
  state.screen.Write(value);
}

// Needs at least one column and at least as many values as columns; values beyond the last column
// are not written.
void WriteViewValues(ProgramState& state, Row row, std::span<const Column> columns,
                     std::span<const ReportLine> values) {
  TextScreen& screen = state.screen;
  WriteViewText(state, {row, columns.front()}, values.front().value);
  for (std::size_t i = 1; i < columns.size(); ++i) {
    const int column = columns[i].number;
    if (screen.CursorColumn() > column) screen.EndLine();
    if (screen.CursorColumn() < column) {
      screen.Write(std::string(static_cast<std::size_t>(column - screen.CursorColumn()), ' '));
    }
    screen.Write(values[i].value);
  }
}

void WriteExitHint(ProgramState& state) { WriteViewText(state, {Row(21), Column(34)}, "<F10> - Exit"); }

void ShowNothingToView(ProgramState& state, Column box_right, std::string_view file_name) {
  TextScreen& screen = state.screen;
  // The name and the blank after it are red.
  const std::string red_text = std::string(file_name) + " ";
  DrawBox(screen, {{Row(11), Column(18)}, {Row(13), box_right}}, colour::kBlackOnGrey);
  WriteAt(screen, {Row(12), Column(21)}, colour::kBlackOnGrey, "Nothing to view in the ");
  WriteAt(screen, {Row(12), Column(44)}, colour::kRedOnGrey, red_text);
  WriteAt(screen, {Row(12), Column(44 + static_cast<int>(red_text.size()))}, colour::kBlackOnGrey, "file!");
  state.WaitForKey();
}

bool ShowedNothingToView(ProgramState& state, const ReportRun& run, std::string_view relative_path,
                         Column box_right) {
  const std::uint64_t length =
      RecordFile::Open(run.board.home_path, relative_path, run.host.current_directory, 1, run.missing_data)
          .LengthInBytes();
  if (length != 0) return false;
  ShowNothingToView(state, box_right, DosFileName(relative_path));
  return true;
}

}  // namespace quillmark
