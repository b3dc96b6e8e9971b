/*
 * Draws the parts that screens are made of on page 0 of the TextScreen. CenterText and the status
 * line come down to WriteAt. DrawBox finishes with DrawShadow, which recolours what already lies
 * around the box, so the background has to be drawn first. DrawDesktop paints from the shade up
 * and stores the result on page 2.
 */
#include "screen/toolkit.h"

#include <string>

namespace quillmark {

void WriteAt(TextScreen& screen, CellPosition position, DosColour colour, std::string_view text) {
  screen.SetColour(colour);
  screen.Locate(position);
  screen.Write(text);
}

void CenterText(TextScreen& screen, Row row, DosColour colour, std::string_view text) {
  // A text of 66 characters starts at column 8 and ends at 73; one of 80 starts at column 1, which
  // is how a row of blanks covers the whole status line. At 81 the division gives 0, so the start
  // is held at column 1.
  const int column = (82 - static_cast<int>(text.size())) / 2;
  WriteAt(screen, {row, Column(column < 1 ? 1 : column)}, colour, text);
}

void ShowStatusLineTitle(TextScreen& screen, std::string_view title) {
  CenterText(screen, Row(kScreenRows), colour::kBlackOnGrey, std::string(kScreenColumns, ' '));
  CenterText(screen, Row(kScreenRows), colour::kBlackOnGrey, title);
}

void DrawBox(TextScreen& screen, Box box, DosColour colour) {
  // Right is one past the frame: left 6 and right 76 give 68 inner columns and a frame over 6 to
  // 75.
  const auto inner = static_cast<std::size_t>(box.Right().number - box.Left().number - 2);
  screen.SetColour(colour);
  screen.Locate(box.top_left);
  screen.Write(glyph::kTopLeft + std::string(inner, glyph::kHorizontal) + glyph::kTopRight);
  const std::string middle = glyph::kVertical + std::string(inner, ' ') + glyph::kVertical;
  for (Row row = box.Top() + 1; row <= box.Bottom() - 1; ++row) {
    screen.Locate({row, box.Left()});
    screen.Write(middle);
  }
  screen.Locate({box.Bottom(), box.Left()});
  screen.Write(glyph::kBottomLeft + std::string(inner, glyph::kHorizontal) + glyph::kBottomRight);
  DrawShadow(screen, box);
}

void DrawShadow(TextScreen& screen, Box box) {
  screen.SetColour(colour::kGreyOnBlack);
  const std::uint8_t grey = colour::kGreyOnBlack.Attribute();
  for (Column column = box.Left() + 2; column <= box.Right() + 1; ++column) {
    screen.SetAttribute({box.Bottom() + 1, column}, grey);
  }
  for (Row row = box.Top() + 1; row <= box.Bottom() + 1; ++row) {
    screen.SetAttribute({row, box.Right()}, grey);
    screen.SetAttribute({row, box.Right() + 1}, grey);
  }
}

void DrawDesktop(TextScreen& screen) {
  screen.SetColour(colour::kDesktopShade);
  const std::string shade(kScreenColumns, glyph::kLightShade);
  for (int row = 2; row <= kScreenRows; ++row) {
    screen.Locate({Row(row), Column(1)});
    screen.Write(shade);
  }
  screen.SetColour(colour::kBlackOnGrey);
  screen.Locate({Row(1), Column(1)});
  screen.Write(std::string(kScreenColumns, ' '));
  screen.EndLine();

  // The menu bar: the P of Print and the x of Exit in red.
  struct Piece {
    std::string_view text;
    DosColour colour;
  };
  static constexpr Piece kMenuBar[] = {{"  ", colour::kBlackOnGrey},
                                       {"P", colour::kRedOnGrey},
                                       {"rint  E", colour::kBlackOnGrey},
                                       {"x", colour::kRedOnGrey},
                                       {"it", colour::kBlackOnGrey}};
  screen.Locate({Row(1), Column(1)});
  for (const Piece& piece : kMenuBar) {
    screen.SetColour(piece.colour);
    screen.Write(piece.text);
  }

  WriteAt(screen, {Row(kScreenRows), Column(1)}, colour::kBlackOnGrey, std::string(kScreenColumns, ' '));
  CenterText(screen, Row(kScreenRows), colour::kBlackOnGrey, kProgramBanner);
  // Copied last, so page 2 holds the finished desktop; a title or box drawn afterwards changes
  // page 0 alone.
  screen.CopyPage(0, 2);
}

}  // namespace quillmark
