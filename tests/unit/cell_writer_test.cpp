// The bytes the terminal is sent for the screen: only the cells that changed, each move
// the shortest, a colour only where it changes, nothing after the last cell.
#include <gtest/gtest.h>

#include <string>

#include "table_case.h"
#include "terminal/cell_writer.h"
#include "xterm_controls.h"

namespace quillmark {
namespace {

DisplayPage Filled(std::uint8_t character, std::uint8_t attribute) {
  DisplayPage page;
  page.fill(Cell{character, attribute});
  return page;
}

Cell& At(DisplayPage& page, int row, int column) {
  return page[static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1))];
}

TEST(CellWriter, AWholePageClearsFirstAndSetsItsColourOnce) {
  CellWriter writer(testing::XtermControls());
  const std::string bytes = writer.Changes(nullptr, Filled('x', 0x17));  // grey on blue
  const std::string row(80, 'x');
  // Normal attributes before the clear, so that a terminal that erases in the current
  // colour leaves the window blank.
  std::string expected = "\x1b[m\x1b[H\x1b[2J\x1b[37m\x1b[44m" + row;
  // After the last column the cursor waits to wrap, so each row is placed anew.
  for (int r = 2; r <= 25; ++r) expected += "\x1b[" + std::to_string(r) + ";1H" + row;
  EXPECT_EQ(bytes, expected);
}

TEST(CellWriter, OnlyChangedCellsWithTheShortestMoveBetween) {
  // The columns changed on row 6, in the same colour as the rest; the bytes written.
  const testing::Case<std::vector<int>, std::string> cases[] = {
      {{10}, "\x1b[6;10HX", "one cell"},
      {{10, 13}, "\x1b[6;10HX..X", "a gap of two is written again"},
      {{10, 40}, "\x1b[6;10HX\x1b[40GX", "a long gap is moved over"},
      {{}, "", "nothing changed"},
  };
  testing::ForEachCase(cases, [](const std::vector<int>& changed_columns, const std::string& expected) {
    CellWriter writer(testing::XtermControls());
    const DisplayPage before = Filled('.', 0x1F);
    writer.Changes(nullptr, before);
    DisplayPage after = before;
    for (const int column : changed_columns) At(after, 6, column).character = 'X';
    EXPECT_EQ(writer.Changes(&before, after), expected);
  });
}

TEST(CellWriter, AColourOnlyWhereItChangesAndAResetToTurnAnAttributeOff) {
  CellWriter writer(testing::XtermControls());
  // With 8 colours a bright foreground is bold.
  const DisplayPage before = Filled(' ', 0x1F);  // bright white on blue
  writer.Changes(nullptr, before);
  DisplayPage after = before;
  At(after, 3, 1) = {'a', 0x1F};  // the same colour: no colour sent
  At(after, 3, 2) = {'b', 0x14};  // red on blue: bold goes off, so everything anew
  At(after, 3, 3) = {'c', 0x94};  // red on blue, blinking: blink added alone
  At(after, 3, 4) = {'d', 0x17};  // grey on blue: blink goes off, so everything anew
  const std::string bytes = writer.Changes(&before, after);
  EXPECT_EQ(bytes, "\x1b[3;1Ha\x1b[m\x1b[31m\x1b[44mb\x1b[5mc\x1b[m\x1b[37m\x1b[44md");
}

TEST(CellWriter, WithoutColoursTheLooksOfAMonochromeTerminal) {
  TerminalControls controls = testing::XtermControls();
  controls.foreground.clear();
  controls.background.clear();
  CellWriter writer(controls);
  DisplayPage page = Filled(' ', 0x07);
  At(page, 1, 1) = {'P', 0x74};  // red on grey: reverse and underlined
  const std::string bytes = writer.Changes(nullptr, page);
  EXPECT_EQ(bytes.substr(0, 23), "\x1b[m\x1b[H\x1b[2J\x1b[7m\x1b[4mP\x1b[m ");
}

TEST(CellWriter, GlyphsInUtf8AndPaddingLeftOut) {
  TerminalControls controls = testing::XtermControls();
  controls.move_to = WithoutPadding("\x1b[%i%p1%d;%p2%dH$<5>");
  CellWriter writer(controls);
  const DisplayPage before = Filled(' ', 0x07);
  writer.Changes(nullptr, before);
  DisplayPage after = before;
  At(after, 2, 5).character = 0xB0;  // the light shade
  EXPECT_EQ(writer.Changes(&before, after), "\x1b[2;5H\xe2\x96\x91");
  EXPECT_EQ(WithoutPadding("\x1b[5m$<2>x$<y>"), "\x1b[5mx$<y>");
}

// Where the locale is not UTF-8, box and shade glyphs go through the line-drawing set and
// every other glyph past ASCII is '?': no byte past 0x7F and no control byte reaches the
// terminal. Without a line-drawing set the boxes are '?' too.
TEST(CellWriter, WithoutUtf8BoxesGoThroughTheLineDrawingSetAndOtherGlyphsAreQuestionMarks) {
  TerminalControls controls = testing::XtermControls();
  controls.utf8 = false;
  controls.line_drawing_map = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  controls.line_drawing_on = "\x1b(0";
  controls.line_drawing_off = "\x1b(B";
  const std::string row = "\xC9\xCD\xBB\xB0" "A\x82\x01\x7F\x1B\xB3";  // ╔═╗░ A é ☺ ⌂ ← │
  // Whether the terminal has a line-drawing set; the bytes written.
  const testing::Case<bool, std::string> cases[] = {{true, "\x1b[3;1H\x1b(0lqka\x1b(BA????\x1b(0x"},
                                                    {false, "\x1b[3;1H????A?????"}};
  testing::ForEachCase(cases, [&](bool line_drawing, const std::string& expected) {
    TerminalControls these = controls;
    if (!line_drawing) these.line_drawing_on.clear();
    CellWriter writer(these);
    const DisplayPage before = Filled(' ', 0x07);
    writer.Changes(nullptr, before);
    DisplayPage after = before;
    for (std::size_t i = 0; i < row.size(); ++i) At(after, 3, 1 + static_cast<int>(i)).character = static_cast<std::uint8_t>(row[i]);
    EXPECT_EQ(writer.Changes(&before, after), expected);
  });
}

}  // namespace
}  // namespace quillmark
