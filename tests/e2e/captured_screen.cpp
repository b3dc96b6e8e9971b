/*
 * Turns a terminal capture, escape sequences included, into a grid of cells that tests can compare
 * in DOS terms. Parse walks the bytes once, carrying a position, a rendition and a line-drawing
 * flag, and stamps these on the cells it writes. Cells keep the ANSI colours as sent; they become
 * DOS numbers only when a comparison asks. ProgramScreenOf cuts the 80x25 screen out of a window
 * of another size, so that checks can use the program's own rows and columns, counted from 1.
 */
#include "captured_screen.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "cp437_glyphs.h"

namespace quillmark::e2e {

namespace {

// ANSI 0-7 onto DOS 0-7: blue and red, cyan and brown swap places.
constexpr std::array<int, 8> kDosOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// Judged by the lead byte alone. ASCII and stray continuation bytes count as 1, so a loop stepping
// by this length moves on whatever the input.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The DEC special graphics set, as curses' ACS sends it between SO and SI.
std::string DecGraphicsGlyph(char letter) {
  switch (letter) {
    case 'j': return "┘";
    case 'k': return "┐";
    case 'l': return "┌";
    case 'm': return "└";
    case 'n': return "┼";
    case 'q': return "─";
    case 't': return "├";
    case 'u': return "┤";
    case 'v': return "┴";
    case 'w': return "┬";
    case 'x': return "│";
    case 'a': return "▒";
    case '0': return "█";
    case '~': return "·";
    case '`': return "◆";
    default: return std::string(1, letter);
  }
}

// The rendition that SGR sequences change and every written cell takes.
struct Rendition {
  int foreground = kDefaultColour;
  int background = kDefaultColour;
  bool bold = false, blink = false, reverse = false, underline = false;

  // Parameters act in order, so 0;1;31 clears everything, then sets bold and red. An empty list is
  // a reset, as in a bare ESC [ m; numbers not handled here change nothing.
  void Apply(const std::vector<int>& parameters) {
    if (parameters.empty()) {
      *this = {};
      return;
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      const int p = parameters[i];
      if (p == 0) *this = {};
      else if (p == 1) bold = true;
      else if (p == 4) underline = true;
      else if (p == 5 || p == 6) blink = true;
      else if (p == 7) reverse = true;
      else if (p == 22) bold = false;
      else if (p == 24) underline = false;
      else if (p == 25) blink = false;
      else if (p == 27) reverse = false;
      else if (p >= 30 && p <= 37) foreground = p - 30;
      else if (p == 39) foreground = kDefaultColour;
      else if (p >= 40 && p <= 47) background = p - 40;
      else if (p == 49) background = kDefaultColour;
      else if (p >= 90 && p <= 97) foreground = p - 90 + 8;
      else if (p >= 100 && p <= 107) background = p - 100 + 8;
      else if (p == 38 || p == 48) {
        // The colour's own arguments must be stepped over: in 38;5;1 the 5 and the 1 would
        // otherwise switch on blink and bold.
        int& target = p == 38 ? foreground : background;
        if (i + 2 < parameters.size() && parameters[i + 1] == 5) {
          target = parameters[i + 2];
          i += 2;
        } else if (i + 4 < parameters.size() && parameters[i + 1] == 2) {
          target = 256;  // a true colour: no DOS number
          i += 4;
        }
      }
    }
  }
};

}  // namespace

// Bright colours use the same table, 8 lower: ANSI 9 is 8 + 1, which gives DOS 8 + 4 = 12. A
// number outside 0 to 15 gives -1, for no DOS colour.
int DosColourOfAnsi(int ansi_colour) {
  if (ansi_colour >= 0 && ansi_colour < 8) return kDosOfAnsi[static_cast<std::size_t>(ansi_colour)];
  if (ansi_colour >= 8 && ansi_colour < 16) return kDosOfAnsi[static_cast<std::size_t>(ansi_colour - 8)] + 8;
  return -1;
}

int ScreenCell::DosForeground() const { return DosColourOfAnsi(reverse ? background : foreground); }
int ScreenCell::DosBackground() const { return DosColourOfAnsi(reverse ? foreground : background); }

// Bright white on blue is 1 * 16 + 15 = 31, or 159 when blinking. Bit 7 holds the blink, so the
// background has three bits and a bright one gives -1. Bold is not counted.
int ScreenCell::DosAttribute() const {
  const int fg = DosForeground();
  const int bg = DosBackground();
  if (fg < 0 || bg < 0 || bg > 7) return -1;
  return bg * 16 + fg + (blink ? 128 : 0);
}

CapturedScreen::CapturedScreen(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

// A newline moves only the position; the rendition and the line-drawing state run on into the next
// row. Cells that the capture never reaches keep their default contents.
CapturedScreen CapturedScreen::Parse(std::string_view capture, int rows, int columns) {
  CapturedScreen screen(rows, columns);
  Rendition rendition;
  bool line_drawing = false;  // between SO and SI
  int row = 1;
  int column = 1;
  std::size_t i = 0;
  while (i < capture.size()) {
    const auto c = static_cast<unsigned char>(capture[i]);
    if (c == '\n') {
      ++row;
      column = 1;
      ++i;
      continue;
    }
    if (c == 0x0E || c == 0x0F) {
      line_drawing = c == 0x0E;
      ++i;
      continue;
    }
    if (c == 0x1B) {
      if (i + 1 < capture.size() && capture[i + 1] == '[') {
        std::size_t end = i + 2;
        while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7E)) ++end;
        if (end >= capture.size()) break;
        // Only SGR has an effect. Cursor moves are skipped, so the capture must already be laid
        // out row by row.
        if (capture[end] == 'm') {
          std::vector<int> parameters;
          std::string_view body = capture.substr(i + 2, end - i - 2);
          std::size_t start = 0;
          // An empty field reads as 0, even after a last separator, so "1;" gives 1 and 0. A colon
          // separates too: 38:5:9 parses like 38;5;9.
          while (start <= body.size() && !body.empty()) {
            std::size_t stop = body.find_first_of(";:", start);
            if (stop == std::string_view::npos) stop = body.size();
            parameters.push_back(std::atoi(std::string(body.substr(start, stop - start)).c_str()));
            start = stop + 1;
          }
          rendition.Apply(parameters);
        }
        i = end + 1;
      } else if (i + 1 < capture.size() && capture[i + 1] == ']') {
        // An OSC string: skip to BEL or ST.
        std::size_t end = i + 2;
        while (end < capture.size() && capture[end] != '\a' &&
               !(capture[end] == 0x1B && end + 1 < capture.size() && capture[end + 1] == '\\')) {
          ++end;
        }
        // BEL is one byte, ST two. With neither found this passes the capture's end, which ends
        // the outer loop.
        i = end + (end < capture.size() && capture[end] == '\a' ? 1 : 2);
      } else {
        i += 2;
      }
      continue;
    }
    if (c < 0x20) {
      ++i;
      continue;
    }
    const std::size_t length = std::min(Utf8Length(c), capture.size() - i);
    std::string glyph(capture.substr(i, length));
    i += length;
    // Only single bytes are translated; a UTF-8 glyph between SO and SI already is what it shows.
    if (line_drawing && length == 1) glyph = DecGraphicsGlyph(glyph[0]);
    if (row <= rows && column <= columns) {
      ScreenCell& cell = screen.At(row, column);
      cell.glyph = std::move(glyph);
      cell.foreground = rendition.foreground;
      cell.background = rendition.background;
      cell.bold = rendition.bold;
      cell.blink = rendition.blink;
      cell.reverse = rendition.reverse;
      cell.underline = rendition.underline;
      cell.line_drawing = line_drawing && length == 1;
    }
    ++column;
  }
  return screen;
}

// Cells lie row after row: with 80 columns, row 2 column 1 is index 80. Without the check, column
// 81 of row 1 would silently read that same cell.
const ScreenCell& CapturedScreen::At(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) {
    throw std::out_of_range("cell " + std::to_string(row) + "," + std::to_string(column) + " is off the screen");
  }
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

ScreenCell& CapturedScreen::At(int row, int column) {
  return const_cast<ScreenCell&>(static_cast<const CapturedScreen&>(*this).At(row, column));
}

// The length counts cells, not bytes. Text past the right edge is cut off, so a start beyond it
// gives an empty string.
std::string CapturedScreen::Text(int row, int column, int length) const {
  std::string text;
  for (int c = column; c < column + length && c <= columns_; ++c) text += At(row, c).glyph;
  return text;
}

std::string CapturedScreen::RowText(int row) const { return Text(row, 1, columns_); }

// Looks within one row at a time, so text that wraps onto the next row is not found.
bool CapturedScreen::Contains(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row) {
    if (RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Colours count as they come out in DOS terms, whether set directly or through reverse. Two cells
// without a DOS attribute match on glyph alone. A row hidden in either screen is passed over.
bool CapturedScreen::ShowsTheSameDosScreenAs(const CapturedScreen& other) const {
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (!RowShown(row) || !other.RowShown(row)) continue;
      const ScreenCell& mine = At(row, column);
      const ScreenCell& theirs = other.At(row, column);
      if (mine.glyph != theirs.glyph || mine.DosAttribute() != theirs.DosAttribute()) return false;
    }
  }
  return true;
}

::testing::AssertionResult CapturedScreen::HasRun(int row, int column, std::string_view text,
                                                  int dos_foreground, int dos_background) const {
  // A hidden row cannot be checked, so it passes.
  if (!RowShown(row)) return ::testing::AssertionSuccess();
  const std::vector<std::string> glyphs = SplitGlyphs(text);
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    const int c = column + static_cast<int>(k);
    if (c > columns_) return ::testing::AssertionFailure() << "text runs past the row's end: " << text;
    const ScreenCell& cell = At(row, c);
    if (cell.glyph != glyphs[k] || cell.DosForeground() != dos_foreground ||
        cell.DosBackground() != dos_background) {
      return ::testing::AssertionFailure()
             << "row " << row << " column " << c << " shows '" << cell.glyph << "' in " << cell.DosForeground()
             << " on " << cell.DosBackground() << ", expected '" << glyphs[k] << "' in " << dos_foreground
             << " on " << dos_background << " (run '" << text << "' from column " << column << ")\n"
             << Dump();
    }
  }
  return ::testing::AssertionSuccess();
}

std::string CapturedScreen::Dump() const {
  std::string dump;
  for (int row = 1; row <= rows_; ++row) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d|", row);
    dump += label + RowText(row) + "|\n";
  }
  return dump;
}

std::vector<std::string> SplitGlyphs(std::string_view utf8) {
  std::vector<std::string> glyphs;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t length = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    glyphs.emplace_back(utf8.substr(i, length));
    i += length;
  }
  return glyphs;
}

std::string GlyphsOf(std::string_view cp437_bytes) {
  std::string text;
  // Through an unsigned type, since a plain char may be negative from 0x80 up.
  for (char byte : cp437_bytes) text += Cp437Glyph(static_cast<std::uint8_t>(byte));
  return text;
}

// Undoes the centring: in a window of 30 rows and 100 columns, top is 2 and left is 10, so cell
// 1,1 comes from window cell 3,11. A window too small for the screen comes back unchanged.
CapturedScreen ProgramScreenOf(const CapturedScreen& window) {
  constexpr int kRows = 25, kColumns = 80;
  if (window.Columns() < kColumns || window.Rows() < kRows - 1) return window;
  if (window.Rows() == kRows && window.Columns() == kColumns) return window;
  CapturedScreen screen(kRows, kColumns);
  const int top = window.Rows() >= kRows ? (window.Rows() - kRows) / 2 : 0;
  const int left = (window.Columns() - kColumns) / 2;
  for (int row = 1; row <= kRows; ++row) {
    int from = top + row;
    if (window.Rows() < kRows) {
      // With 24 rows, row 25 is read from window row 24. Row 24 itself has no source, so it is
      // hidden and its cells stay unfilled.
      screen.HideRow(kRows - 1);
      if (row == kRows - 1) continue;
      if (row == kRows) from = kRows - 1;
    }
    for (int column = 1; column <= kColumns; ++column) screen.At(row, column) = window.At(from, left + column);
  }
  return screen;
}

}  // namespace quillmark::e2e
