/*
 * Centres the screen by halving the spare rows and columns, an odd one falling below or right.
 */
#include "terminal/window_layout.h"

namespace quillmark {

WindowLayout LayoutForWindow(int rows, int columns) {
  WindowLayout layout;
  layout.rows = rows;
  layout.columns = columns;
  if (!layout.Fits()) return layout;
  if (rows > kScreenRows) layout.top = (rows - kScreenRows) / 2;
  layout.left = (columns - kScreenColumns) / 2;
  return layout;
}

}  // namespace quillmark
