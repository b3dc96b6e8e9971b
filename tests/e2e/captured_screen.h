#pragma once
// What a terminal emulator shows: a grid of cells read back from `tmux capture-pane -p -e -N`,
// each with its glyph and rendition, plus the mapping from ANSI colours back to the DOS
// colour numbers the program draws with.
//
// Rows and columns count from 1, as the program's screen positions do: At(1, 1) is the
// top-left cell, At(25, 80) the bottom-right one of an 80x25 pane.
//
// Colours are kept as the terminal got them (ANSI 0-255, or kDefaultColour when the cell
// uses the terminal's default); DosForeground()/DosBackground() translate the 16 basic
// ANSI colours back to DOS numbers (ANSI blue 4 is DOS 1, ANSI red 1 is DOS 4, cyan and
// brown swap likewise, 90-97 / 100-107 are DOS 8-15). DosAttribute() rebuilds the DOS
// attribute byte (background * 16 + foreground, + 128 blinking) so a check can compare with
// the program's own attribute numbers: 0x1F white on blue, 0x70 black on grey, 0x74 red on
// grey, 0x20 black on green, 0x07 grey on black.
//
// Typical checks:
//   const CapturedScreen screen = session.Capture();
//   EXPECT_EQ(screen.Text(25, 19, 44), "Quillmark Version 1.0 by Moorcall's Software");
//   EXPECT_TRUE(screen.HasRun(1, 3, "P", 4, 7));      // glyphs and DOS fg/bg of a run
//   EXPECT_EQ(screen.At(3, 24).DosAttribute(), 0x07); // shadow cell
//   EXPECT_EQ(screen.At(2, 5).glyph, "░");            // cells hold UTF-8 text
//   EXPECT_EQ(screen.Text(5, 10, 3), GlyphsOf("\xC4\xC4\xC4"));  // code page 437 bytes
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quillmark::e2e {

inline constexpr int kDefaultColour = -1;

// The DOS colour number (0-15) of an ANSI colour (0-15), or -1 for any other colour.
int DosColourOfAnsi(int ansi_colour);

struct ScreenCell {
  std::string glyph = " ";  // UTF-8 text of the cell; a cell never written reads as a blank
  int foreground = kDefaultColour;  // ANSI colour number, or kDefaultColour
  int background = kDefaultColour;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool line_drawing = false;  // came through the DEC line-drawing set (between SO and SI)

  // DOS colour numbers of the colours as shown (reverse video applied); -1 when the colour
  // is the terminal default or not one of the 16 basic colours.
  int DosForeground() const;
  int DosBackground() const;
  // background * 16 + foreground (+ 128 when blinking); -1 when either colour has no DOS
  // number or the background is a bright one (8-15), which no attribute byte can hold.
  int DosAttribute() const;
};

class CapturedScreen {
 public:
  CapturedScreen(int rows, int columns);
  // Parses the output of `capture-pane -p -e -N`: text with SGR sequences, where the
  // rendition carries over from one line to the next; DEC line-drawing letters between SO
  // and SI become their box glyphs. Cells past a line's end stay blank in default colours.
  static CapturedScreen Parse(std::string_view capture, int rows, int columns);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  const ScreenCell& At(int row, int column) const;
  ScreenCell& At(int row, int column);

  // The glyphs of `length` cells from (row, column), clipped at the row's end.
  std::string Text(int row, int column, int length) const;
  // The glyphs of a whole row.
  std::string RowText(int row) const;
  // True when some row holds `text`.
  bool Contains(std::string_view text) const;
  // True when the DOS screen (rows 1 to 25, columns 1 to 80) shows the same glyphs in the
  // same DOS attributes as on `other` (on the rows that both show).
  bool ShowsTheSameDosScreenAs(const CapturedScreen& other) const;
  // A row that the window does not show (see ProgramScreenOf): runs on it are not checked.
  void HideRow(int row) { hidden_row_ = row; }
  bool RowShown(int row) const { return row != hidden_row_; }
  // True when the cells from (row, column) show `text` (UTF-8, one code point per cell) in
  // DOS foreground `dos_foreground` on `dos_background`; the failure message names the
  // first cell that differs.
  ::testing::AssertionResult HasRun(int row, int column, std::string_view text, int dos_foreground,
                                    int dos_background) const;
  // The screen as text, one numbered row a line, for failure messages.
  std::string Dump() const;

 private:
  int rows_;
  int hidden_row_ = 0;
  int columns_;
  std::vector<ScreenCell> cells_;
};

// The program's 80x25 screen as a window of this size shows it: centred in a window larger
// than 80x25 (the odd row or column left over below and to the right), and in a window of
// 24 rows with the status line (row 25) on row 24, where the screen's row 24 is not shown:
// that row of the result is blank and hidden (HasRun passes over it). A window too small for the screen comes back as it is.
CapturedScreen ProgramScreenOf(const CapturedScreen& window);

// Splits UTF-8 text into its code points, one string each (the glyphs of successive cells).
std::vector<std::string> SplitGlyphs(std::string_view utf8);
// The UTF-8 glyphs that code page 437 bytes should show as (from the tests' own table).
std::string GlyphsOf(std::string_view cp437_bytes);

}  // namespace quillmark::e2e
