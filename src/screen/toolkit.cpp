#include "screen/toolkit.h"

#include <string>

namespace quillmark {

void WriteAt(TextScreen& screen, int row, int column, int foreground, int background,
             std::string_view text) {
  screen.SetColour(foreground, background);
  screen.Locate(row, column);
  screen.Write(text);
}

void CenterText(TextScreen& screen, int row, int foreground, int background, std::string_view text) {
  const int column = (82 - static_cast<int>(text.size())) / 2;
  WriteAt(screen, row, column < 1 ? 1 : column, foreground, background, text);
}

void DrawBox(TextScreen& screen, int left, int top, int right, int bottom, int foreground,
             int background) {
  const auto inner = static_cast<std::size_t>(right - left - 2);
  screen.SetColour(foreground, background);
  screen.Locate(top, left);
  screen.Write(glyph::kTopLeft + std::string(inner, glyph::kHorizontal) + glyph::kTopRight);
  const std::string middle = glyph::kVertical + std::string(inner, ' ') + glyph::kVertical;
  for (int row = top + 1; row <= bottom - 1; ++row) {
    screen.Locate(row, left);
    screen.Write(middle);
  }
  screen.Locate(bottom, left);
  screen.Write(glyph::kBottomLeft + std::string(inner, glyph::kHorizontal) + glyph::kBottomRight);
  DrawShadow(screen, left, top, right, bottom);
}

void DrawShadow(TextScreen& screen, int left, int top, int right, int bottom) {
  screen.SetColour(7, 0);
  const std::uint8_t grey = AttributeFor(7, 0);
  for (int column = left + 2; column <= right + 1; ++column) {
    screen.SetAttribute(bottom + 1, column, grey);
  }
  for (int row = top + 1; row <= bottom + 1; ++row) {
    screen.SetAttribute(row, right, grey);
    screen.SetAttribute(row, right + 1, grey);
  }
}

void DrawDesktop(TextScreen& screen) {
  screen.SetColour(15, 1);
  const std::string shade(kScreenColumns, glyph::kLightShade);
  for (int row = 2; row <= kScreenRows; ++row) {
    screen.Locate(row, 1);
    screen.Write(shade);
  }
  screen.SetColour(0, 7);
  screen.Locate(1, 1);
  screen.Write(std::string(kScreenColumns, ' '));
  screen.EndLine();

  // The menu bar: the P of Print and the x of Exit in red.
  struct Piece {
    std::string_view text;
    int foreground;
  };
  static constexpr Piece kMenuBar[] = {{"  ", 0}, {"P", 4}, {"rint  E", 0}, {"x", 4}, {"it", 0}};
  screen.Locate(1, 1);
  for (const Piece& piece : kMenuBar) {
    screen.SetColour(piece.foreground, 7);
    screen.Write(piece.text);
  }

  WriteAt(screen, kScreenRows, 1, 0, 7, std::string(kScreenColumns, ' '));
  CenterText(screen, kScreenRows, 0, 7, kProgramBanner);
  screen.CopyPage(0, 2);
}

}  // namespace quillmark
