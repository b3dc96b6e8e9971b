#pragma once
// The menu bar on row 1 and the pull-down list of reports below "Print".
#include <span>
#include <string_view>

#include "screen/console.h"
#include "screen/text_screen.h"

namespace quillmark {

// What the menu bar gives the main loop, by the numbers MenuChoice has always had: 0 exit,
// 1 to 7 the reports in menu order, 8 About, 9 the pull-down menu closed with Esc.
enum class MenuChoice {
  kExit = 0,
  kSystem = 1,
  kNode = 2,
  kUsers = 3,
  kConferences = 4,
  kFileAreas = 5,
  kEvents = 6,
  kDailyLimits = 7,
  kAbout = 8,
  kMenuClosed = 9,
};

// An item of the pull-down menu: its word (its first letter is the hot letter) and the
// choice it gives.
struct MenuItem {
  std::string_view word;
  MenuChoice choice;
};

// Waits on the menu bar: Alt+P opens the pull-down menu of `items`, Alt+E or Alt+X exits.
MenuChoice MenuBarLoop(TextScreen& screen, Console& console, std::span<const MenuItem> items);

// The pull-down menu of `items` with the highlight in `highlight`, its items from
// `first_row` below the bar's heading at `bar_column`. Returns an item's choice, or
// kMenuClosed for Esc.
MenuChoice PullDownMenu(TextScreen& screen, Console& console, std::span<const MenuItem> items, DosColour highlight,
                        Column bar_column, Row first_row);

}  // namespace quillmark
