#pragma once
// The terminal's capabilities, settled once from its terminfo entry (after curses has
// loaded it): what the cell writer sends for moves, looks, colours and the cursor.
#include <string>

#include "terminal/cell_writer.h"

namespace quillmark {

// The NO_COLOR convention (no-color.org): set and not empty means no colour.
inline bool NoColorAsked(const char* no_color) { return no_color != nullptr && *no_color != '\0'; }

// A string capability of the terminal curses has loaded, without its padding marks ("$<2>",
// which a terminal would show as text); empty when the terminal has none.
std::string TerminfoCapability(const char* name);

// The controls of the terminal curses has loaded; without colours when `colours` is false;
// with the line-drawing set for box characters unless the locale's character set is UTF-8.
TerminalControls ControlsFromTerminfo(bool colours, bool utf8);

}  // namespace quillmark
