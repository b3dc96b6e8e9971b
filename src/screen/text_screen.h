#pragma once
// The DOS colour text screen: three display pages of 80x25 cells, the current colour
// and the cursor, written with the console's rules.
#include <array>
#include <cstdint>
#include <string_view>

#include "screen/cell_position.h"
#include "screen/dos_colour.h"

namespace quillmark {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kDisplayPages = 3;

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

using DisplayPage = std::array<Cell, kScreenRows * kScreenColumns>;

class TextScreen {
 public:
  TextScreen();

  void SetColour(DosColour colour) { attribute_ = colour.Attribute(); }
  // The colour the next write takes: state that no cell shows until something is written,
  // so the tests read it here (the prompt leaves red on grey for the key's echo).
  std::uint8_t CurrentAttribute() const { return attribute_; }

  void Locate(CellPosition position);
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  void SetCursorVisible(bool visible) { cursor_visible_ = visible; }
  bool CursorVisible() const { return cursor_visible_; }

  // Writes one text item at the cursor in the current colour. An item that does not fit
  // in the rest of its row starts on the next row, unless the cursor is at column 1;
  // text runs on past column 80 to the next row; nothing scrolls, so whatever would fall
  // past row 25, column 80 is dropped.
  void Write(std::string_view item);
  // A line end: the cursor goes to column 1 of the next row (it stays on row 25).
  void EndLine();

  // Fills page 0 with blanks in the current colour and homes the cursor.
  void Clear();
  void CopyPage(int from, int to);
  // Everything of `earlier` back on this screen (its pages, colour and cursor), counted as a
  // change, so a presenter shows it again: what a box covered, when the box goes.
  void RestoreFrom(const TextScreen& earlier);
  // Changes one attribute byte of page 0, leaving the character alone.
  void SetAttribute(CellPosition position, std::uint8_t attribute);

  const DisplayPage& Page(int number) const { return pages_.at(number); }
  // Rows and columns count from 1.
  const Cell& At(int row, int column, int page = 0) const;

  // A change counter of page 0 and the cursor, so a presenter can skip idle repaints.
  std::uint64_t Generation() const { return generation_; }

 private:
  std::array<DisplayPage, kDisplayPages> pages_{};
  std::uint8_t attribute_ = 0x07;
  int row_ = 1;
  int column_ = 1;
  bool past_end_ = false;  // the last cell of row 25 has been written
  bool cursor_visible_ = true;
  std::uint64_t generation_ = 0;
};

}  // namespace quillmark
