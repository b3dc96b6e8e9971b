#pragma once
// The pieces of the report views: the blue view box, its rows, the nothing-to-view notice;
// and the record headings.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/fields.h"
#include "reports/report_description.h"
#include "session/program_state.h"
#include "session/report_run.h"

namespace quillmark {

// One screen page of a record: heading `heading` on row 4, then `line_count` lines from
// `first_line` on rows 6 onwards.
struct RecordViewPage {
  std::size_t heading;
  std::size_t first_line;
  std::size_t line_count;
  bool operator==(const RecordViewPage&) const = default;
};

// The pages a record of `line_count` lines is shown on: each line on exactly one, in
// order, at most kViewPageLines a page, a new page at each break.
std::vector<RecordViewPage> RecordViewPages(std::span<const ViewPageBreak> breaks, std::size_t line_count);

// Repaints the desktop and draws the view box, frame in columns 6 to 75, rows 3 to 22.
void DrawViewBox(ProgramState& state);
// Blanks rows first..last from column 8 (67 blanks each) in the view colours.
void BlankViewRows(ProgramState& state, Row first, Row last);
// Text at a position in the view colours (white on blue), the cursor hidden.
void WriteViewText(ProgramState& state, CellPosition position, std::string_view text);
// A label and its value as two text items, from column 8. Cut to the box, the value stops
// at column 74, inside the frame.
void WriteViewLine(ProgramState& state, Row row, const ReportLine& line, bool cut_to_box);
// A row of values, each at its column: the printer's column rule on the screen (blanks up
// to the column, or the next row first when the cursor is already past it).
void WriteViewValues(ProgramState& state, Row row, std::span<const Column> columns,
                     std::span<const ReportLine> values);
// "<F10> - Exit" on row 21.
void WriteExitHint(ProgramState& state);

// The notice for a data file of length 0, over the prompt box: "Nothing to view in the ",
// the file's name and a blank in red, "file!". `box_right` is the box's right edge.
void ShowNothingToView(ProgramState& state, Column box_right, std::string_view file_name);
// Opens the data file below the run's home path (a missing one as the run says), takes
// its length and closes it. For length 0 it shows the nothing-to-view box naming the file
// ("EVENTS.DAT"), waits for any key and returns true.
bool ShowedNothingToView(ProgramState& state, const ReportRun& run, std::string_view relative_path,
                         Column box_right);

}  // namespace quillmark
