#pragma once
// Places on the 80x25 screen, counted from 1: rows 1 to 25, columns 1 to 80. A row and a
// column are types of their own and every place is written row first, so a position or a
// box with its coordinates the wrong way round does not compile.
#include <compare>

namespace quillmark {

struct Row {
  constexpr explicit Row(int row_number) : number(row_number) {}
  int number;
  constexpr Row& operator++() {
    ++number;
    return *this;
  }
  friend constexpr Row operator+(Row row, int rows) { return Row(row.number + rows); }
  friend constexpr Row operator-(Row row, int rows) { return Row(row.number - rows); }
  friend constexpr auto operator<=>(Row, Row) = default;
};

struct Column {
  constexpr explicit Column(int column_number) : number(column_number) {}
  int number;
  constexpr Column& operator++() {
    ++number;
    return *this;
  }
  friend constexpr Column operator+(Column column, int columns) { return Column(column.number + columns); }
  friend constexpr Column operator-(Column column, int columns) { return Column(column.number - columns); }
  friend constexpr auto operator<=>(Column, Column) = default;
};

struct CellPosition {
  Row row;
  Column column;
  friend constexpr bool operator==(CellPosition, CellPosition) = default;
};

// A box as DrawBox takes it: the frame runs from `top_left` to the row of `bottom_right`
// and to the column before it (DOS boxes name the column just right of the frame, where
// the shadow starts).
struct Box {
  CellPosition top_left;
  CellPosition bottom_right;
  constexpr Row Top() const { return top_left.row; }
  constexpr Column Left() const { return top_left.column; }
  constexpr Row Bottom() const { return bottom_right.row; }
  constexpr Column Right() const { return bottom_right.column; }
};

}  // namespace quillmark
