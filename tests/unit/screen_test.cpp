// The text screen's writing rules and the drawing toolkit.
#include <gtest/gtest.h>

#include "screen/toolkit.h"
#include "test_support.h"

namespace quillmark {
namespace {

using testing::AttributeAt;
using testing::RowText;

// Every place is a row and then a column, each of its own type: one written the wrong way
// round, or with bare numbers, does not compile.
template <typename First, typename Second>
concept PositionFrom = requires(First first, Second second) { CellPosition{first, second}; };
// The positive check gives the two refusals their meaning: a concept that was false for every pair
// of types would pass those alone.
static_assert(PositionFrom<Row, Column>);
static_assert(!PositionFrom<Column, Row>);
static_assert(!PositionFrom<int, int>);
template <typename First, typename Second>
concept BoxFrom = requires(First first, Second second) { Box{first, second}; };
// A box takes two whole positions, so a lone row and column cannot stand in for its corners.
static_assert(BoxFrom<CellPosition, CellPosition>);
static_assert(!BoxFrom<Row, Column>);

// The first argument is the foreground, the second the background. Only the background's low three
// bits count, so 9 becomes 1. A foreground of 16 or more sets the blink bit 0x80: 20 is 16 + 4, so
// on background 7 it gives 0x74 with 0x80 added.
TEST(AttributeRule, BackgroundLowBitsAndBlinkingForeground) {
  EXPECT_EQ(DosColour(15, 9).Attribute(), 0x1F);  // white on blue: a background counts by its low bits
  EXPECT_EQ(DosColour(20, 7).Attribute(), 0x74 | 0x80);  // red, blinking
  EXPECT_EQ(DosColour(0, 7).Attribute(), 0x70);
  EXPECT_EQ(DosColour(7, 0).Attribute(), 0x07);
  EXPECT_EQ(DosColour(31, 15).Attribute(), 0xFF);
}

// An item is moved whole, never split, when it is too long for the columns left but fits in a row.
// The cells it skipped stay blank.
TEST(TextScreenWrite, ItemThatDoesNotFitStartsOnTheNextRow) {
  TextScreen screen;
  screen.SetColour(colour::kGreyOnBlack);
  screen.Clear();
  screen.Locate({Row(3), Column(75)});
  screen.Write("abcdefgh");  // 8 characters, 6 columns left
  EXPECT_EQ(RowText(screen, 3, 75, 80), "      ");
  EXPECT_EQ(RowText(screen, 4, 1, 8), "abcdefgh");
}

// An item of 82 characters fits no row, so it is split where the row ends: 80 go on row 5, two on
// row 6, and the cursor stops at column 3.
TEST(TextScreenWrite, LongItemAtColumnOneRunsOnToTheNextRow) {
  TextScreen screen;
  screen.Clear();
  screen.Locate({Row(5), Column(1)});
  screen.Write(std::string(80, 'x') + "yz");
  EXPECT_EQ(RowText(screen, 5), std::string(80, 'x'));
  EXPECT_EQ(RowText(screen, 6, 1, 2), "yz");
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(screen.CursorColumn(), 3);
}

// "top" on row 1 shows whether anything scrolled. The four characters past the last cell are lost,
// while the later 20-character item at column 70 is dropped whole, not cut to the 11 columns left.
TEST(TextScreenWrite, LastCellOfRow25DoesNotScrollAndOverflowIsDropped) {
  TextScreen screen;
  screen.Clear();
  screen.Locate({Row(1), Column(1)});
  screen.Write("top");
  screen.Locate({Row(25), Column(1)});
  screen.Write(std::string(80, 'b') + "lost");
  EXPECT_EQ(RowText(screen, 1, 1, 3), "top");
  EXPECT_EQ(RowText(screen, 25), std::string(80, 'b'));
  screen.Locate({Row(25), Column(70)});
  screen.Write(std::string(20, 'c'));  // does not fit, and there is no next row
  EXPECT_EQ(RowText(screen, 25), std::string(80, 'b'));
}

// The start column is (82 - length) / 2 rounded down: 25 gives 57 / 2 = 28, and both 79 and 80
// give 1.
TEST(CenterText, ColumnForEachLength) {
  const std::pair<int, int> cases[] = {{0, 41}, {1, 40}, {25, 28}, {44, 19}, {45, 18}, {79, 1}, {80, 1}};
  for (const auto& [length, column] : cases) {
    TextScreen screen;
    screen.Clear();
    CenterText(screen, Row(10), colour::kBlackOnGrey, std::string(static_cast<std::size_t>(length), 'x'));
    const std::string row = RowText(screen, 10);
    // Empty text leaves no cell to look for, so the cursor shows the column that was chosen.
    if (length == 0) {
      EXPECT_EQ(screen.CursorColumn(), column);
    } else {
      EXPECT_EQ(static_cast<int>(row.find('x')) + 1, column) << "length " << length;
      EXPECT_EQ(static_cast<int>(row.rfind('x')) + 1, column + length - 1) << "length " << length;
    }
  }
}

// The second corner's row is the bottom edge itself, but its column is one past the right edge:
// Column(63) puts the frame at 62, with 43 columns inside it, 19 to 61.
TEST(DrawBox, PromptBoxFrameInnerRowAndShadow) {
  TextScreen screen;
  DrawDesktop(screen);
  DrawBox(screen, {{Row(11), Column(18)}, {Row(13), Column(63)}}, colour::kBlackOnGrey);
  const std::string top = RowText(screen, 11, 18, 62);
  // Where char is signed, 218 would compare as a negative number without the cast.
  EXPECT_EQ(static_cast<unsigned char>(top.front()), 218);
  EXPECT_EQ(static_cast<unsigned char>(top.back()), 191);
  EXPECT_EQ(top.substr(1, 43), std::string(43, glyph::kHorizontal));
  EXPECT_EQ(RowText(screen, 12, 19, 61), std::string(43, ' '));
  EXPECT_EQ(static_cast<unsigned char>(screen.At(12, 18).character), 179);
  EXPECT_EQ(static_cast<unsigned char>(screen.At(12, 62).character), 179);
  EXPECT_EQ(static_cast<unsigned char>(screen.At(13, 18).character), 192);
  EXPECT_EQ(static_cast<unsigned char>(screen.At(13, 62).character), 217);
  EXPECT_EQ(AttributeAt(screen, 12, 30), 0x70);
  // Shadow: columns 63 and 64 of rows 12 to 14, columns 20 to 64 of row 14, characters kept.
  for (int row = 12; row <= 14; ++row) {
    for (int column : {63, 64}) {
      EXPECT_EQ(AttributeAt(screen, row, column), 0x07) << row << "," << column;
      EXPECT_EQ(screen.At(row, column).character, 176) << row << "," << column;
    }
  }
  for (int column = 20; column <= 64; ++column) EXPECT_EQ(AttributeAt(screen, 14, column), 0x07) << column;
  // These three cells border the shadow, which starts one row below the box's top and two columns
  // in from its left, so they keep the desktop's colour.
  EXPECT_EQ(AttributeAt(screen, 14, 19), 0x1F);
  EXPECT_EQ(AttributeAt(screen, 11, 63), 0x1F);
  EXPECT_EQ(AttributeAt(screen, 12, 65), 0x1F);
  // Drawing ends with the shadow's colour current, not the box's 0x70.
  EXPECT_EQ(screen.CurrentAttribute(), 0x07);
}

// The right edge is column 23, so the shadow takes columns 24 and 25, and its bottom band starts
// at column 3.
TEST(DrawBox, MenuBoxShadow) {
  TextScreen screen;
  DrawDesktop(screen);
  DrawBox(screen, {{Row(2), Column(1)}, {Row(11), Column(24)}}, colour::kBlackOnGrey);
  for (int row = 3; row <= 12; ++row) {
    EXPECT_EQ(AttributeAt(screen, row, 24), 0x07) << row;
    EXPECT_EQ(AttributeAt(screen, row, 25), 0x07) << row;
  }
  for (int column = 3; column <= 25; ++column) EXPECT_EQ(AttributeAt(screen, 12, column), 0x07) << column;
  EXPECT_EQ(AttributeAt(screen, 12, 2), 0x1F);
  EXPECT_EQ(AttributeAt(screen, 2, 24), 0x1F);
}

TEST(DrawDesktop, MenuBarShadeStatusLineAndSavedCopy) {
  TextScreen screen;
  DrawDesktop(screen);
  EXPECT_EQ(RowText(screen, 1), "  Print  Exit" + std::string(67, ' '));
  EXPECT_EQ(AttributeAt(screen, 1, 3), 0x74);
  EXPECT_EQ(AttributeAt(screen, 1, 4), 0x70);
  // The highlighted letter of "Exit" is its "x", at column 11; the "E" at column 10 has the bar's
  // plain colour.
  EXPECT_EQ(AttributeAt(screen, 1, 11), 0x74);
  EXPECT_EQ(AttributeAt(screen, 1, 10), 0x70);
  EXPECT_EQ(AttributeAt(screen, 1, 80), 0x70);
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(RowText(screen, row), std::string(80, glyph::kLightShade)) << row;
    EXPECT_EQ(AttributeAt(screen, row, 1), 0x1F) << row;
  }
  EXPECT_EQ(RowText(screen, 25), std::string(18, ' ') + std::string(kProgramBanner) + std::string(18, ' '));
  EXPECT_EQ(AttributeAt(screen, 25, 1), 0x70);
  // Page 2 must equal the finished visible page, so a copy taken before the status line was
  // written would fail here.
  EXPECT_EQ(screen.Page(2), screen.Page(0));
  EXPECT_EQ(screen.CurrentAttribute(), 0x70);
  EXPECT_EQ(screen.CursorRow(), 25);
  // The banner's 44 characters start at column 19, which leaves the cursor at 19 + 44 = 63.
  EXPECT_EQ(screen.CursorColumn(), 63);
}

}  // namespace
}  // namespace quillmark
