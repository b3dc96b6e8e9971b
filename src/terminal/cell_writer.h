#pragma once
// The changed cells of the screen as the bytes a terminal is sent: each cell's glyph in
// UTF-8, the shortest cursor move between them and a colour change only where the colour
// changes, and nothing after the last of them (curses puts its own resets and a move of
// the hidden cursor after every update, which costs a page turn a sixth of its bytes).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/text_screen.h"

namespace quillmark {

// What the writer needs of the terminal's description: its terminfo strings, the
// parameterized ones as terminfo writes them ("\x1b[%i%p1%d;%p2%dH").
struct TerminalControls {
  std::string move_to;          // cup (row, column)
  std::string move_to_column;   // hpa (column); may be empty
  std::string move_right;       // cuf (how many); may be empty
  std::string erase_all;        // clear
  std::string normal;           // sgr0: every attribute off, the terminal's own colours back
  std::string bold, blink, reverse, underline;  // bold, blink, rev, smul; may be empty
  std::string foreground;       // setaf (ANSI colour); empty: a terminal without colours
  std::string background;       // setab
  // Colours: 16 foregrounds, or 8 with the bright ones bold.
  bool sixteen_colours = false;
};

class CellWriter {
 public:
  explicit CellWriter(TerminalControls controls) : controls_(std::move(controls)) {}

  // The bytes that turn what the terminal shows into `page`; with no `shown`, the whole
  // page after clearing the screen. The cursor is left where the last cell put it.
  std::string Changes(const DisplayPage* shown, const DisplayPage& page);
  // The bytes that put the cursor at row and column (from 1).
  std::string MoveTo(int row, int column);
  // The terminal's state is unknown again (another program or curses wrote to it).
  void Forget();
  // The bytes that leave the terminal in the attributes and colours curses takes for
  // normal (its pair 0 is black on black), before curses writes again; then Forget().
  std::string BackToCursesNormal();

 private:
  struct Look {
    bool bold = false, blink = false, reverse = false, underline = false;
    int foreground = -1, background = -1;  // ANSI colours, -1 without colours
    friend bool operator==(const Look&, const Look&) = default;
  };
  Look LookOf(std::uint8_t attribute) const;
  void SetLook(const Look& look, std::string& out);

  TerminalControls controls_;
  std::optional<Look> look_;  // what the terminal has, when known
  int row_ = 0;                // where the cursor is, from 1; 0 when not known
  int column_ = 0;
};

// A terminfo string without its padding ("$<5>"), and a parameterized one with its
// parameters (and without padding).
std::string WithoutPadding(std::string_view capability);
std::string WithNumbers(const std::string& capability, int first, int second = 0);

}  // namespace quillmark
