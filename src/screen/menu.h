#pragma once
// The menu bar on row 1 and the pull-down list of reports below "Print".
#include "screen/console.h"
#include "screen/text_screen.h"

namespace quillmark {

// Waits on the menu bar: Alt+P opens the pull-down menu, Alt+E or Alt+X exits.
// Returns the MenuChoice: 0 exit, 1 to 8 an item, 9 the pull-down menu closed with Esc.
int MenuBarLoop(TextScreen& screen, Console& console);

// Returns 1 to 8 for an item or 9 for Esc.
int PullDownMenu(TextScreen& screen, Console& console, int highlight_foreground,
                 int highlight_background, int bar_column, int first_row);

}  // namespace quillmark
