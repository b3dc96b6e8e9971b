// Reading tmux's capture text back into cells: the harness's own faults would hide the
// program's, so the parser is checked on hand-made captures.
#include <gtest/gtest.h>

#include "captured_screen.h"

namespace quillmark::e2e {
namespace {

TEST(CapturedScreen, RenditionCarriesAcrossLinesAndMissingCellsAreDefaultBlanks) {
  const CapturedScreen screen =
      CapturedScreen::Parse("\x1b[30m\x1b[47mab\x1b[31mc\n\x1b[97;44m\xE2\x96\x91\x1b[0mz\nq", 3, 5);
  EXPECT_EQ(screen.RowText(1), "abc  ");
  EXPECT_EQ(screen.At(1, 1).DosAttribute(), 0x70);
  EXPECT_EQ(screen.At(1, 3).DosAttribute(), 0x74);  // ANSI red is DOS red 4
  EXPECT_EQ(screen.At(1, 4).foreground, kDefaultColour);
  EXPECT_EQ(screen.At(2, 1).glyph, "░");
  EXPECT_EQ(screen.At(2, 1).DosAttribute(), 0x1F);  // bright white on ANSI blue: DOS 15 on 1
  EXPECT_EQ(screen.At(2, 2).DosAttribute(), -1);    // after SGR 0: the terminal's defaults
  EXPECT_EQ(screen.At(3, 1).glyph, "q");
}

TEST(CapturedScreen, EightBitColoursReverseBlinkAndLineDrawing) {
  const CapturedScreen screen =
      CapturedScreen::Parse("\x1b[38;5;3m\x1b[48;5;12mA\x1b[7mB\x1b[27;5;48;5;4mC\x1b[0m\x0elqk\x0fx", 1, 10);
  EXPECT_EQ(screen.At(1, 1).DosForeground(), 6);  // ANSI 3 (yellow) is DOS brown 6
  EXPECT_EQ(screen.At(1, 1).DosBackground(), 9);  // ANSI 12 is DOS light blue 9
  EXPECT_EQ(screen.At(1, 1).DosAttribute(), -1);  // but no attribute byte has a bright background
  EXPECT_EQ(screen.At(1, 2).DosForeground(), 9);  // reverse video swaps them
  EXPECT_EQ(screen.At(1, 2).DosBackground(), 6);
  EXPECT_EQ(screen.At(1, 3).DosAttribute(), 0x96);  // blinking brown on blue
  EXPECT_EQ(screen.Text(1, 4, 4), "┌─┐x");
}

TEST(CapturedScreen, HasRunNamesTheFirstCellThatDiffers) {
  const CapturedScreen screen = CapturedScreen::Parse("\x1b[30;47m P\x1b[31mx", 1, 4);
  EXPECT_TRUE(screen.HasRun(1, 1, " P", 0, 7));
  const ::testing::AssertionResult wrong = screen.HasRun(1, 1, " Px", 0, 7);
  EXPECT_FALSE(wrong);
  EXPECT_NE(std::string(wrong.message()).find("column 3"), std::string::npos) << wrong.message();
}

TEST(CapturedScreen, GlyphsOfCodePage437Bytes) { EXPECT_EQ(GlyphsOf("\xB0\xC4\x82" "a"), "░─éa"); }

}  // namespace
}  // namespace quillmark::e2e
