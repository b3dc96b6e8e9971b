#include "screen/text_screen.h"

#include <algorithm>
#include <stdexcept>

namespace quillmark {

namespace {
// Row 1, column 1 is cell 0 and row 25, column 80 is cell 1999; the position must already be on
// the screen.
std::size_t IndexOf(int row, int column) {
  return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
}
bool OnScreen(int row, int column) {
  return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
}
}  // namespace

TextScreen::TextScreen() {
  for (auto& page : pages_) page.fill(Cell{});
}

void TextScreen::Locate(CellPosition position) {
  if (!OnScreen(position.row.number, position.column.number)) throw std::out_of_range("cursor position off the screen");
  row_ = position.row.number;
  column_ = position.column.number;
  past_end_ = false;
  ++generation_;
}

void TextScreen::Write(std::string_view item) {
  const int room = kScreenColumns - column_ + 1;
  // At column 76 there is room for 5, so an item of 6 moves whole to the next row. On row 25 it
  // has nowhere to go and is dropped whole.
  if (static_cast<int>(item.size()) > room && column_ != 1 && !past_end_) {
    if (row_ == kScreenRows) {
      past_end_ = true;
    } else {
      ++row_;
      column_ = 1;
    }
  }
  // Row by row rather than cell by cell: the desktop alone is 2,000 cells.
  while (!item.empty() && !past_end_) {
    const std::size_t room = static_cast<std::size_t>(kScreenColumns - column_ + 1);
    const std::size_t count = std::min(room, item.size());
    Cell* cell = &pages_[0][IndexOf(row_, column_)];
    for (std::size_t i = 0; i < count; ++i) cell[i] = Cell{static_cast<std::uint8_t>(item[i]), attribute_};
    item.remove_prefix(count);
    column_ += static_cast<int>(count);
    if (column_ > kScreenColumns) {
      if (row_ < kScreenRows) {
        column_ = 1;
        ++row_;
      } else {
        column_ = kScreenColumns;
        past_end_ = true;  // no scrolling: the cursor stays on the last cell
      }
    }
  }
  ++generation_;
}

void TextScreen::EndLine() {
  // On row 25 the next write starts over at column 1 of the same row.
  if (row_ < kScreenRows) ++row_;
  column_ = 1;
  past_end_ = false;
  ++generation_;
}

void TextScreen::Clear() {
  pages_[0].fill(Cell{' ', attribute_});
  row_ = 1;
  column_ = 1;
  past_end_ = false;
  ++generation_;
}

void TextScreen::CopyPage(int from, int to) {
  pages_.at(to) = pages_.at(from);
  if (to == 0) ++generation_;
}

void TextScreen::RestoreFrom(const TextScreen& earlier) {
  const std::uint64_t generation = generation_;
  *this = earlier;
  generation_ = generation + 1;
}

void TextScreen::SetAttribute(CellPosition position, std::uint8_t attribute) {
  const int row = position.row.number;
  const int column = position.column.number;
  if (!OnScreen(row, column)) return;  // a shadow that would fall off the screen
  pages_[0][IndexOf(row, column)].attribute = attribute;
  ++generation_;
}

const Cell& TextScreen::At(int row, int column, int page) const {
  if (!OnScreen(row, column)) throw std::out_of_range("cell off the screen");
  return pages_.at(page)[IndexOf(row, column)];
}

}  // namespace quillmark
