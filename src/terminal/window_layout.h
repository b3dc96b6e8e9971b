#pragma once
// Where the 80x25 screen stands in the terminal's window: at 80x24 the status line (row 25)
// is shown on row 24, in place of row 24, which holds only the desktop's shade on every
// screen; in a larger window the screen stands centred with the rest blank; a window
// narrower than 80 columns or shorter than 24 rows cannot show it.
#include "screen/text_screen.h"

namespace quillmark {

inline constexpr int kFewestWindowRows = kScreenRows - 1;

struct WindowLayout {
  int rows = kScreenRows;  // the window's size
  int columns = kScreenColumns;
  int top = 0;   // terminal rows above screen row 1
  int left = 0;  // terminal columns left of screen column 1

  bool Fits() const { return rows >= kFewestWindowRows && columns >= kScreenColumns; }
  // The terminal row (from 1) that shows screen row `row`, or 0 for the row that a window of
  // 24 rows leaves out.
  int TerminalRow(int row) const {
    if (rows >= kScreenRows) return top + row;
    if (row == kScreenRows) return kFewestWindowRows;
    return row == kFewestWindowRows ? 0 : row;
  }
  int TerminalColumn(int column) const { return left + column; }
  friend bool operator==(const WindowLayout&, const WindowLayout&) = default;
};

WindowLayout LayoutForWindow(int rows, int columns);

}  // namespace quillmark
