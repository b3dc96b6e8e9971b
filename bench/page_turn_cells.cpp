// The cells that the first page turn of the Users view changes (user 1, page 1 to page 2)
// on a board, and the fewest bytes a terminal must be sent to change them: the bytes of
// their glyphs in UTF-8, the cursor moves between them (each the shortest of the xterm
// forms: CUP, HPA, CUF, CUB, CR, LF, CUD, or rewriting the unchanged cells of a short
// gap), and the colour set before the first of them and wherever two cells written one
// after the other differ in colour (ESC [ 3 n m for one of foreground and background,
// ESC [ 9 n ; 4 n m for both). terminal_bench.py compares the bytes the real program
// sends with this.
//
// Usage: page_turn_cells BOARD_DIRECTORY   (the directory holds QUILMARK.CFG)
// Prints: "<changed cells> <fewest bytes>".
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/main_loop.h"
#include "base/cp437.h"
#include "host/clock.h"
#include "host/printer.h"
#include "support/scripted_console.h"

namespace {

using namespace quillmark;

int Digits(int value) { return value >= 100 ? 3 : value >= 10 ? 2 : 1; }

std::size_t GlyphBytes(std::uint8_t byte) {
  const char32_t c = Cp437ToUnicode(byte);
  return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

// The shortest way to move the cursor from (row, column) to (to_row, to_column), rows
// going down only (the cells are written top to bottom).
int MoveBytes(int row, int column, int to_row, int to_column) {
  const int cup = to_column == 1 ? 3 + Digits(to_row) : 4 + Digits(to_row) + Digits(to_column);
  // Along the row from `from`: CR to column 1, CUF, CUB, HPA.
  const auto along = [&](int from) {
    if (from == to_column) return 0;
    int best = 3 + Digits(to_column);  // HPA
    if (to_column == 1) best = std::min(best, 1);
    if (to_column > from) best = std::min(best, to_column - from == 1 ? 3 : 3 + Digits(to_column - from));
    if (to_column < from) best = std::min(best, from - to_column == 1 ? 3 : 3 + Digits(from - to_column));
    if (to_column > 1) best = std::min(best, 1 + (to_column == 2 ? 3 : 3 + Digits(to_column - 1)));  // CR, CUF
    return best;
  };
  if (to_row == row) return std::min(cup, along(column));
  const int down = to_row - row;
  const int vertical = std::min(down, down == 1 ? 3 : 3 + Digits(down));  // LF each, or CUD
  return std::min(cup, vertical + along(column));
}

// The colour the terminal has before the first cell is not known: both parts are set.
std::size_t ColourBytes(std::uint8_t from, std::uint8_t to, bool first) {
  const bool foreground = first || (from & 0x0F) != (to & 0x0F);
  const bool background = first || (from & 0xF0) != (to & 0xF0);
  return foreground && background ? 8 : 5;
}

struct Fewest {
  int cells = 0;
  std::size_t bytes = 0;
};

Fewest FewestBytes(const TextScreen& before, const TextScreen& after) {
  Fewest fewest;
  bool first = true;
  int row_at = 1;
  int column_at = 1;
  std::uint8_t colour = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const auto& old_cell = before.At(row, column);
      const auto& new_cell = after.At(row, column);
      if (old_cell.character == new_cell.character && old_cell.attribute == new_cell.attribute) continue;
      ++fewest.cells;
      if (first) {
        fewest.bytes += MoveBytes(0, 0, row, column);
        first = false;
      } else if (row != row_at || column != column_at) {
        std::size_t move = static_cast<std::size_t>(MoveBytes(row_at, column_at, row, column));
        if (row == row_at && column > column_at) {
          // Or write the unchanged cells of the gap again, when they are in the same colour.
          std::size_t rewrite = 0;
          bool same_colour = true;
          for (int c = column_at; c < column; ++c) {
            rewrite += GlyphBytes(after.At(row, c).character);
            same_colour = same_colour && after.At(row, c).attribute == colour;
          }
          if (same_colour) move = std::min(move, rewrite);
        }
        fewest.bytes += move;
      }
      if (fewest.cells == 1 || new_cell.attribute != colour) fewest.bytes += ColourBytes(colour, new_cell.attribute, fewest.cells == 1);
      colour = new_cell.attribute;
      fewest.bytes += GlyphBytes(new_cell.character);
      row_at = row;
      column_at = column + 1;
    }
  }
  return fewest;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: page_turn_cells BOARD_DIRECTORY\n");
    return 2;
  }
  const std::filesystem::path board = std::filesystem::absolute(argv[1]);
  // Alt+P, U, S (the Users view), a page turn, F10, Alt+X; the screen at every wait is kept.
  support::ScriptedConsole console(
      {keys::kAltP, OrdinaryKey('U'), OrdinaryKey('S'), OrdinaryKey(' '), keys::kF10, keys::kAltX});
  HostClock clock;
  PrinterHostSettings settings;
  settings.current_directory = board;
  HostPrinter printer(settings);
  ProgramState state(Platform{console, clock, printer, board});
  RunQuillmark(state);
  // Waits: the menu bar, the pull-down menu, the prompt, page 1, page 2, the menu bar.
  if (console.waits.size() < 5) {
    std::fprintf(stderr, "page_turn_cells: the Users view did not come\n");
    return 1;
  }
  const Fewest fewest = FewestBytes(console.waits[3], console.waits[4]);
  std::printf("%d %zu\n", fewest.cells, fewest.bytes);
  return 0;
}
