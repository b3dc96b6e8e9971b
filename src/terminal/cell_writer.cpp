#include "terminal/cell_writer.h"

#include <curses.h>
#include <term.h>
#undef lines
#undef columns

#include "base/cp437.h"
#include "screen/monochrome_look.h"
#include "terminal/line_drawing.h"

namespace quillmark {

namespace {

// DOS colour numbers onto ANSI colour numbers: blue and red, cyan and brown swap places.
constexpr std::array<int, 8> kAnsiOfDos = {0, 4, 2, 6, 1, 5, 3, 7};

std::size_t IndexOf(int row, int column) {
  return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
}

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
  if (capability.empty()) return {};
  const char* text = tiparm(capability.c_str(), first, second);
  return text ? WithoutPadding(text) : "";
}

CellWriter::CellWriter(TerminalControls controls) : controls_(std::move(controls)) {
  const bool line_drawing = !controls_.line_drawing_on.empty() && !controls_.line_drawing_off.empty();
  for (int byte = 0; byte < 256; ++byte) {
    Glyph& glyph = glyphs_[static_cast<std::size_t>(byte)];
    if (controls_.utf8) {
      glyph.bytes = Cp437GlyphAsUtf8(static_cast<std::uint8_t>(byte));
      continue;
    }
    const char32_t character = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
    glyph.bytes = "?";
    if (character >= 0x20 && character < 0x7F) {
      glyph.bytes = std::string(1, static_cast<char>(character));
    } else if (const std::optional<char> symbol = LineDrawingSymbolOf(character); symbol && line_drawing) {
      const std::string& map = controls_.line_drawing_map;
      for (std::size_t i = 0; i + 1 < map.size(); i += 2) {
        if (map[i] == *symbol) {
          glyph = {std::string(1, map[i + 1]), true};
          break;
        }
      }
    }
  }
}

void CellWriter::SetLineDrawing(bool on, std::string& out) {
  if (line_drawing_ == on) return;
  // A terminal in UTF-8 is never switched, so its bytes stay as they were.
  if (controls_.utf8) return;
  out += on ? controls_.line_drawing_on : controls_.line_drawing_off;
  line_drawing_ = on;
}

void CellWriter::AppendGlyph(std::uint8_t character, std::string& out) {
  const Glyph& glyph = glyphs_[character];
  SetLineDrawing(glyph.line_drawing, out);
  out += glyph.bytes;
}

void CellWriter::SetLayout(const WindowLayout& layout) {
  if (layout == layout_) return;
  layout_ = layout;
  Forget();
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
  if (reset) {
    out += controls_.normal;
    line_drawing_.reset();  // some terminals' normal (sgr0) leaves the line-drawing set too
  }
  if (look.bold && !now.bold) out += controls_.bold;
  if (look.blink && !now.blink) out += controls_.blink;
  if (look.reverse && !now.reverse) out += controls_.reverse;
  if (look.underline && !now.underline) out += controls_.underline;
  if (look.foreground >= 0 && look.foreground != now.foreground) out += WithNumbers(controls_.foreground, look.foreground);
  if (look.background >= 0 && look.background != now.background) out += WithNumbers(controls_.background, look.background);
  look_ = look;
}

void CellWriter::SetCursorVisible(bool visible, std::string& out) {
  if (cursor_visible_ == visible) return;
  out += visible ? controls_.show_cursor : controls_.hide_cursor;
  cursor_visible_ = visible;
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

void CellWriter::ClearWindow(std::string& out) {
  // In the terminal's own colours, so that a terminal that erases in the current background
  // leaves the window around the screen blank.
  if (look_ != Look{}) {
    out += controls_.normal;
    look_ = Look{};
  }
  line_drawing_.reset();
  if (!controls_.utf8) out += controls_.enable_line_drawing;
  out += controls_.erase_all;
  row_ = controls_.erase_all.empty() ? 0 : 1;
  column_ = row_;
}

void CellWriter::WriteLastCell(const Cell& cell, const Cell& left_neighbour, std::string& out) {
  const int row = layout_.rows;
  const int column = layout_.columns;
  if (!controls_.margins_off.empty() && !controls_.margins_on.empty()) {
    out += MoveTo(row, column);
    SetLook(LookOf(cell.attribute), out);
    out += controls_.margins_off;
    AppendGlyph(cell.character, out);
    out += controls_.margins_on;
  } else if (column > 1 && ((!controls_.insert_on.empty() && !controls_.insert_off.empty()) ||
                            !controls_.insert_blank.empty())) {
    // The cell written one column to the left, then its neighbour inserted before it, which
    // pushes it into the last column without a wrap.
    out += MoveTo(row, column - 1);
    SetLook(LookOf(cell.attribute), out);
    AppendGlyph(cell.character, out);
    column_ = 0;
    out += MoveTo(row, column - 1);
    SetLook(LookOf(left_neighbour.attribute), out);
    if (!controls_.insert_on.empty() && !controls_.insert_off.empty()) {
      out += controls_.insert_on;
      AppendGlyph(left_neighbour.character, out);
      out += controls_.insert_off;
    } else {
      out += controls_.insert_blank;
      AppendGlyph(left_neighbour.character, out);
    }
  }
  // Else the cell stays as it is: written, it would scroll the whole window.
  row_ = column_ = 0;
}

std::string CellWriter::Changes(const DisplayPage* shown, const DisplayPage& page) {
  std::string out;
  if (!shown) {
    ClearWindow(out);
    // Without a way to clear, every cell is written, blanks too.
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    const int terminal_row = layout_.TerminalRow(row);
    if (terminal_row == 0) continue;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const std::size_t index = IndexOf(row, column);
      const Cell& cell = page[index];
      if (shown && (*shown)[index] == cell) continue;
      const int terminal_column = layout_.TerminalColumn(column);
      if (terminal_row == layout_.rows && terminal_column == layout_.columns && ScrollsAtLastCell()) {
        WriteLastCell(cell, page[index - 1], out);
        continue;
      }
      if (terminal_row != row_ || terminal_column != column_) {
        // Within the row, the unchanged cells of a short gap may cost less written again
        // than a move over them; they show the page already, so writing them changes nothing.
        std::size_t rewrite_bytes = 0;
        bool rewrite = shown && terminal_row == row_ && terminal_column > column_ && look_;
        for (int c = column_; rewrite && c < terminal_column; ++c) {
          const Cell& between = page[index - static_cast<std::size_t>(terminal_column - c)];
          rewrite = LookOf(between.attribute) == *look_ &&
                    (controls_.utf8 || line_drawing_ == glyphs_[between.character].line_drawing);
          rewrite_bytes += glyphs_[between.character].bytes.size();
        }
        const int from_column = column_;
        const std::string move = MoveTo(terminal_row, terminal_column);
        if (rewrite && rewrite_bytes <= move.size()) {
          for (int c = from_column; c < terminal_column; ++c) {
            out += glyphs_[page[index - static_cast<std::size_t>(terminal_column - c)].character].bytes;
          }
        } else {
          out += move;
        }
      }
      SetLook(LookOf(cell.attribute), out);
      AppendGlyph(cell.character, out);
      ++column_;
      // After the window's last column the cursor waits to wrap, has wrapped or stays:
      // where it is, is not sure.
      if (column_ > layout_.columns) row_ = column_ = 0;
    }
  }
  return out;
}

std::string CellWriter::Frame(const DisplayPage* shown, const DisplayPage& page, bool cursor_shown,
                              int cursor_row, int cursor_column) {
  std::string out;
  if (!cursor_shown) SetCursorVisible(false, out);
  out += Changes(shown, page);
  if (cursor_shown) {
    int row = layout_.TerminalRow(std::min(cursor_row, kScreenRows));
    if (row == 0) row = layout_.TerminalRow(kScreenRows);
    out += MoveTo(row, layout_.TerminalColumn(std::min(cursor_column, kScreenColumns)));
    SetCursorVisible(true, out);
  }
  return out;
}

std::string CellWriter::Notice(const std::vector<std::string>& lines, std::uint8_t attribute) {
  std::string out;
  SetCursorVisible(false, out);
  ClearWindow(out);
  SetLook(LookOf(attribute), out);
  SetLineDrawing(false, out);
  int row = 1;
  for (const std::string& line : lines) {
    if (row > layout_.rows) break;
    std::string_view text(line);
    if (text.size() > static_cast<std::size_t>(layout_.columns)) text = text.substr(0, layout_.columns);
    // A line that would fill the last row stops short of the last cell.
    if (row == layout_.rows && ScrollsAtLastCell() && text.size() == static_cast<std::size_t>(layout_.columns)) {
      text.remove_suffix(1);
    }
    if (!text.empty()) {
      out += MoveTo(row, 1);
      out += text;
      column_ += static_cast<int>(text.size());
      if (column_ > layout_.columns) row_ = column_ = 0;
    }
    ++row;
  }
  return out;
}

void CellWriter::Forget() {
  look_.reset();
  line_drawing_.reset();
  cursor_visible_.reset();
  row_ = column_ = 0;
}

std::string CellWriter::Leave() {
  std::string out = controls_.normal;
  line_drawing_.reset();
  SetLineDrawing(false, out);
  out += controls_.show_cursor;
  row_ = column_ = 0;
  out += MoveTo(layout_.rows, 1);
  Forget();
  return out;
}

}  // namespace quillmark
