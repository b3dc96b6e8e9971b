#pragma once
// The pieces the reports share: the blue view box and its pages, the exit-key test, the
// nothing-to-view notice and the printed value lines.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/fields.h"
#include "session/program_state.h"

namespace quillmark {

// The view's colours: white on blue.
inline constexpr int kViewForeground = 15;
inline constexpr int kViewBackground = 9;

// Repaints the desktop and draws the view box, frame in columns 6 to 75, rows 3 to 22.
void DrawViewBox(ProgramState& state);
// Blanks rows first..last from column 8 (67 blanks each) in the view colours.
void BlankViewRows(ProgramState& state, int first_row, int last_row);
// Text at a position in the view colours, the cursor hidden.
void WriteViewText(ProgramState& state, int row, int column, std::string_view text);
// A label and its value as two text items, from column 8.
void WriteViewLine(ProgramState& state, int row, const ReportLine& line);
// "<F10> - Exit" on row 21.
void WriteExitHint(ProgramState& state);
// Waits for a key; true when it is F10 (or Ctrl+F7, which upper-cases to it).
bool WaitForExitKey(ProgramState& state);

// One page of a view: a heading on row 4, then one line per row from row 6.
struct ViewPage {
  std::string heading;
  std::vector<ReportLine> lines;
};

// Shows the pages in turn, each waiting for a key. Returns false when the exit key ended
// the view, true when every page was passed.
bool ShowViewPages(ProgramState& state, std::span<const ViewPage> pages);

// The notice for a data file of length 0, over the prompt box: "Nothing to view in the ",
// the file name in red, "file!". `box_right` is the box's right edge.
void ShowNothingToView(ProgramState& state, int box_right, std::string_view red_file_name);

// Printed: a label and its value at a column, ended by a line end.
void PrintLine(ReportChannel& channel, int column, const ReportLine& line);
// Printed: a text alone at a column, ended by a line end.
void PrintTextLine(ReportChannel& channel, int column, std::string_view text);
// "<label> n of count" for record headings: the number text of n, "of", the short number
// text of the count.
std::string RecordHeading(std::string_view label, std::uint64_t number, std::uint64_t count);

}  // namespace quillmark
