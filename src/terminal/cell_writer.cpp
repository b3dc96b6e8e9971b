#include "terminal/cell_writer.h"

#include <curses.h>
#include <term.h>
#undef lines
#undef columns

#include <array>

#include "base/cp437.h"
#include "screen/monochrome_look.h"

namespace quillmark {

namespace {

// DOS colour numbers onto ANSI colour numbers: blue and red, cyan and brown swap places.
constexpr std::array<int, 8> kAnsiOfDos = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::string WithoutPadding(std::string_view capability) {
  // "$<5>" asks for a delay of 5 ms on a real serial line; a terminal emulator needs none.
  std::string text;
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability.compare(i, 2, "$<") == 0) {
      const std::size_t end = capability.find('>', i + 2);
      if (end != std::string_view::npos &&
          capability.substr(i + 2, end - i - 2).find_first_not_of("0123456789.*/") == std::string_view::npos) {
        i = end;
        continue;
      }
    }
    text.push_back(capability[i]);
  }
  return text;
}

std::string WithNumbers(const std::string& capability, int first, int second) {
  const char* text = tiparm(capability.c_str(), first, second);
  return text ? WithoutPadding(text) : "";
}

CellWriter::Look CellWriter::LookOf(std::uint8_t attribute) const {
  Look look;
  if (controls_.foreground.empty()) {
    const MonochromeLook mono = MonochromeLookOf(attribute);
    look.bold = mono.bold;
    look.blink = mono.blink;
    look.reverse = mono.reverse;
    look.underline = mono.underline;
    return look;
  }
  const int foreground = attribute & 15;
  look.blink = (attribute & 128) != 0;
  look.background = kAnsiOfDos[static_cast<std::size_t>((attribute >> 4) & 7)];
  look.foreground = kAnsiOfDos[static_cast<std::size_t>(foreground & 7)];
  if (foreground >= 8) {
    if (controls_.sixteen_colours) {
      look.foreground += 8;
    } else {
      look.bold = true;
    }
  }
  return look;
}

void CellWriter::SetLook(const Look& look, std::string& out) {
  if (look_ && *look_ == look) return;
  // An attribute is turned off only by turning all off, which brings the terminal's own
  // colours back too.
  const bool reset = !look_ || (look_->bold && !look.bold) || (look_->blink && !look.blink) ||
                     (look_->reverse && !look.reverse) || (look_->underline && !look.underline);
  Look now = reset ? Look{} : *look_;
  if (reset) out += controls_.normal;
  if (look.bold && !now.bold) out += controls_.bold;
  if (look.blink && !now.blink) out += controls_.blink;
  if (look.reverse && !now.reverse) out += controls_.reverse;
  if (look.underline && !now.underline) out += controls_.underline;
  if (look.foreground >= 0 && look.foreground != now.foreground) out += WithNumbers(controls_.foreground, look.foreground);
  if (look.background >= 0 && look.background != now.background) out += WithNumbers(controls_.background, look.background);
  look_ = look;
}

std::string CellWriter::MoveTo(int row, int column) {
  if (row == row_ && column == column_) return {};
  // terminfo counts rows and columns from 0.
  std::string move = WithNumbers(controls_.move_to, row - 1, column - 1);
  if (row == row_) {
    if (!controls_.move_to_column.empty()) {
      const std::string along = WithNumbers(controls_.move_to_column, column - 1);
      if (along.size() < move.size()) move = along;
    }
    if (column > column_ && !controls_.move_right.empty()) {
      const std::string right = WithNumbers(controls_.move_right, column - column_);
      if (right.size() < move.size()) move = right;
    }
  }
  row_ = row;
  column_ = column;
  return move;
}

std::string CellWriter::Changes(const DisplayPage* shown, const DisplayPage& page) {
  std::string out;
  if (!shown) {
    out += controls_.erase_all;
    look_.reset();
    row_ = 1;
    column_ = 1;
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const std::size_t index = static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
      const Cell& cell = page[index];
      if (shown && (*shown)[index] == cell) continue;
      if (row != row_ || column != column_) {
        // Within the row, the unchanged cells of a short gap may cost less written again
        // than a move over them; they show the page already, so writing them changes nothing.
        std::size_t rewrite_bytes = 0;
        bool rewrite = shown && row == row_ && column > column_ && look_;
        for (int c = column_; rewrite && c < column; ++c) {
          const Cell& between = page[index - static_cast<std::size_t>(column - c)];
          rewrite = LookOf(between.attribute) == *look_;
          rewrite_bytes += Cp437GlyphAsUtf8(between.character).size();
        }
        const int from_column = column_;
        const std::string move = MoveTo(row, column);
        if (rewrite && rewrite_bytes <= move.size()) {
          for (int c = from_column; c < column; ++c) {
            out += Cp437GlyphAsUtf8(page[index - static_cast<std::size_t>(column - c)].character);
          }
        } else {
          out += move;
        }
      }
      SetLook(LookOf(cell.attribute), out);
      out += Cp437GlyphAsUtf8(cell.character);
      ++column_;
      // After the last column the cursor waits to wrap: where it is, is not sure.
      if (column_ > kScreenColumns) row_ = column_ = 0;
    }
  }
  return out;
}

void CellWriter::Forget() {
  look_.reset();
  row_ = column_ = 0;
}

std::string CellWriter::BackToCursesNormal() {
  std::string out = controls_.normal;
  if (!controls_.foreground.empty()) out += WithNumbers(controls_.foreground, 0) + WithNumbers(controls_.background, 0);
  Forget();
  return out;
}

}  // namespace quillmark
