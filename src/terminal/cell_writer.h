#pragma once
// The one renderer: everything the terminal shows (the screen's changed cells, the cursor,
// the size notice) as the bytes it is sent. Each cell's glyph in UTF-8, the shortest cursor
// move between cells and a colour change only where the colour changes, and nothing after
// the last of them. Terminals that scroll when their last cell is written (automatic margins
// without the xterm-style pending wrap) get that cell without a scroll.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/text_screen.h"
#include "terminal/window_layout.h"

namespace quillmark {

// What the writer needs of the terminal's description, settled once: its terminfo strings,
// the parameterized ones as terminfo writes them ("\x1b[%i%p1%d;%p2%dH"), and its flags.
struct TerminalControls {
  std::string move_to;          // cup (row, column)
  std::string move_to_column;   // hpa (column); may be empty
  std::string move_right;       // cuf (how many); may be empty
  std::string erase_all;        // clear; may be empty (then the screen's cells are blanked)
  std::string normal;           // sgr0: every attribute off, the terminal's own colours back
  std::string bold, blink, reverse, underline;  // bold, blink, rev, smul; may be empty
  std::string foreground;       // setaf (ANSI colour); empty: no colours (or NO_COLOR)
  std::string background;       // setab
  std::string hide_cursor, show_cursor;  // civis, cnorm; may be empty
  // For the last cell of a terminal that scrolls when it is written: automatic margins off
  // and on (rmam, smam), else insert mode (smir, rmir) or one inserted blank (ich1).
  std::string margins_off, margins_on, insert_on, insert_off, insert_blank;
  bool automatic_margins = true;   // am: writing the last column moves on to the next row
  bool pending_wrap = true;        // xenl: ... only when the next character comes
  // Colours: 16 foregrounds, or 8 with the bright ones bold.
  bool sixteen_colours = false;
  // The locale's character set is UTF-8: every glyph goes out in UTF-8. Otherwise box and
  // shade characters go through the line-drawing set and every other glyph past ASCII
  // shows as '?'.
  bool utf8 = true;
  std::string line_drawing_map;  // acsc: pairs of a VT100 symbol and what the terminal takes
  std::string line_drawing_on, line_drawing_off, enable_line_drawing;  // smacs, rmacs, enacs
};

class CellWriter {
 public:
  explicit CellWriter(TerminalControls controls);

  // Where the screen stands in the window; a new layout forgets what the terminal shows.
  void SetLayout(const WindowLayout& layout);

  // The bytes that turn what the terminal shows into `page`; with no `shown`, the whole
  // page after clearing the window. The cursor is left where the last cell put it.
  std::string Changes(const DisplayPage* shown, const DisplayPage& page);
  // Changes, then the cursor shown at the screen's row and column (from 1) or hidden: hidden
  // before the cells are written, shown after.
  std::string Frame(const DisplayPage* shown, const DisplayPage& page, bool cursor_shown, int cursor_row,
                    int cursor_column);
  // The window cleared, the lines (ASCII) written from its top-left in `attribute`, as many
  // as there are rows, and the cursor hidden.
  std::string Notice(const std::vector<std::string>& lines, std::uint8_t attribute);
  // The bytes that put the cursor at the terminal's row and column (from 1).
  std::string MoveTo(int row, int column);
  // The terminal's state is unknown again (another program wrote to it).
  void Forget();
  // Normal attributes, the cursor shown and at the start of the window's last row, for the
  // shell that comes after.
  std::string Leave();

 private:
  struct Look {
    bool bold = false, blink = false, reverse = false, underline = false;
    int foreground = -1, background = -1;  // ANSI colours, -1 without colours
    friend bool operator==(const Look&, const Look&) = default;
  };
  Look LookOf(std::uint8_t attribute) const;
  void SetLook(const Look& look, std::string& out);
  void SetCursorVisible(bool visible, std::string& out);
  void ClearWindow(std::string& out);
  // The window's last cell, where the terminal would scroll if it were written plainly.
  void WriteLastCell(const Cell& cell, const Cell& left_neighbour, std::string& out);
  bool ScrollsAtLastCell() const { return controls_.automatic_margins && !controls_.pending_wrap; }

  // Each code page 437 byte as the terminal is sent it, and whether in the line-drawing set.
  struct Glyph {
    std::string bytes;
    bool line_drawing = false;
  };
  void AppendGlyph(std::uint8_t character, std::string& out);
  void SetLineDrawing(bool on, std::string& out);

  TerminalControls controls_;
  std::array<Glyph, 256> glyphs_;
  std::optional<bool> line_drawing_;  // whether the terminal is in the line-drawing set, when known
  WindowLayout layout_;
  std::optional<Look> look_;  // what the terminal has, when known
  std::optional<bool> cursor_visible_;
  int row_ = 0;  // where the cursor is in the window, from 1; 0 when not known
  int column_ = 0;
};

// A terminfo string without its padding ("$<5>"), and a parameterized one with its
// parameters (and without padding).
std::string WithoutPadding(std::string_view capability);
std::string WithNumbers(const std::string& capability, int first, int second = 0);

}  // namespace quillmark
