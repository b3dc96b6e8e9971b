// The cell writer judged by its effect: random pairs of screens go through it into a small
// model of a terminal (cursor moves, SGR, erase, insert, the wrap rules with and without
// automatic margins and the pending wrap), on descriptions with and without `am`, `xenl`,
// colour and `bce`, in UTF-8 and in a locale that is not, in windows of 80x25, 80x24 and larger; the model must show the second
// screen exactly as a fresh paint of it does, with nothing scrolled and the rest blank.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "base/cp437.h"
#include "table_case.h"
#include "terminal/cell_writer.h"
#include "terminal/line_drawing.h"
#include "xterm_controls.h"

namespace quillmark {
namespace {

// What a cell of the model shows.
struct ModelCell {
  std::string glyph = " ";
  int foreground = -1, background = -1;  // -1: the terminal's own
  bool bold = false, blink = false, reverse = false, underline = false;
  friend bool operator==(const ModelCell&, const ModelCell&) = default;
};

// A terminal that understands xterm's control sequences (those of Controls below) and
// wraps and scrolls as its flags say. Any other byte sequence fails the test.
class TerminalModel {
 public:
  TerminalModel(int rows, int columns, bool automatic_margins, bool pending_wrap, bool back_colour_erase)
      : rows_(rows), columns_(columns), margins_(automatic_margins), pending_wrap_(pending_wrap),
        bce_(back_colour_erase), cells_(static_cast<std::size_t>(rows * columns)) {}

  void Feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        i = ControlSequence(bytes, i);
      } else if (c < 0x20 || c == 0x7f) {
        ADD_FAILURE() << "control byte " << int{c} << " sent";
        ++i;
      } else {
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        Put(std::string(bytes.substr(i, length)));
        i += length;
      }
    }
  }

  const ModelCell& At(int row, int column) const { return cells_[Index(row, column)]; }
  int Row() const { return row_; }
  int Column() const { return column_; }
  bool CursorVisible() const { return cursor_visible_; }
  int Scrolls() const { return scrolls_; }

 private:
  std::size_t Index(int row, int column) const { return static_cast<std::size_t>((row - 1) * columns_ + column - 1); }

  ModelCell Blank() const {
    ModelCell blank;
    if (bce_) blank.background = pen_.background;
    return blank;
  }

  void Put(const std::string& glyph) {
    if (wrap_waits_) {
      wrap_waits_ = false;
      NextRow();
    }
    if (insert_) InsertBlanks(1);
    ModelCell cell = pen_;
    cell.glyph = line_drawing_ && glyph.size() == 1 ? "line-drawing " + glyph : glyph;
    cells_[Index(row_, column_)] = cell;
    if (column_ < columns_) {
      ++column_;
    } else if (am_on_) {
      if (pending_wrap_) {
        wrap_waits_ = true;
      } else {
        NextRow();
      }
    }
  }

  void NextRow() {
    column_ = 1;
    if (row_ < rows_) {
      ++row_;
      return;
    }
    ++scrolls_;
    cells_.erase(cells_.begin(), cells_.begin() + columns_);
    cells_.insert(cells_.end(), static_cast<std::size_t>(columns_), Blank());
  }

  void InsertBlanks(int count) {
    for (int n = 0; n < count; ++n) {
      for (int column = columns_; column > column_; --column) cells_[Index(row_, column)] = cells_[Index(row_, column - 1)];
      cells_[Index(row_, column_)] = Blank();
    }
  }

  void MoveTo(int row, int column) {
    row_ = std::clamp(row, 1, rows_);
    column_ = std::clamp(column, 1, columns_);
    wrap_waits_ = false;
  }

  void Sgr(const std::vector<int>& parameters) {
    for (const int p : parameters.empty() ? std::vector<int>{0} : parameters) {
      if (p == 0) {
        pen_ = ModelCell{};
      } else if (p == 1) {
        pen_.bold = true;
      } else if (p == 4) {
        pen_.underline = true;
      } else if (p == 5) {
        pen_.blink = true;
      } else if (p == 7) {
        pen_.reverse = true;
      } else if (p >= 30 && p <= 37) {
        pen_.foreground = p - 30;
      } else if (p >= 40 && p <= 47) {
        pen_.background = p - 40;
      } else if (p >= 90 && p <= 97) {
        pen_.foreground = p - 90 + 8;
      } else {
        ADD_FAILURE() << "SGR " << p;
      }
    }
  }

  std::size_t ControlSequence(std::string_view bytes, std::size_t at) {
    // ESC ( 0 and ESC ( B: the line-drawing set and ASCII as the characters in use.
    if (at + 2 < bytes.size() && bytes[at + 1] == '(' && (bytes[at + 2] == '0' || bytes[at + 2] == 'B')) {
      line_drawing_ = bytes[at + 2] == '0';
      return at + 3;
    }
    if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
      ADD_FAILURE() << "ESC without CSI";
      return at + 1;
    }
    std::size_t i = at + 2;
    const bool private_mode = i < bytes.size() && bytes[i] == '?';
    if (private_mode) ++i;
    std::vector<int> parameters;
    int value = -1;
    for (; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c >= '0' && c <= '9') {
        value = (value < 0 ? 0 : value * 10) + (c - '0');
      } else if (c == ';') {
        parameters.push_back(value < 0 ? 0 : value);
        value = -1;
      } else {
        break;
      }
    }
    if (value >= 0) parameters.push_back(value);
    if (i >= bytes.size()) {
      ADD_FAILURE() << "cut-off sequence";
      return i;
    }
    const char final = bytes[i];
    const int first = parameters.empty() ? -1 : parameters[0];
    const int count = std::max(first, 1);
    if (private_mode && (final == 'h' || final == 'l') && first == 25) {
      cursor_visible_ = final == 'h';
    } else if (private_mode && (final == 'h' || final == 'l') && first == 7) {
      am_on_ = margins_ && final == 'h';
      wrap_waits_ = false;
    } else if (!private_mode && (final == 'h' || final == 'l') && first == 4) {
      insert_ = final == 'h';
    } else if (final == 'H') {
      MoveTo(parameters.size() > 0 ? std::max(parameters[0], 1) : 1, parameters.size() > 1 ? std::max(parameters[1], 1) : 1);
    } else if (final == 'G') {
      MoveTo(row_, count);
    } else if (final == 'C') {
      MoveTo(row_, column_ + count);
    } else if (final == 'J' && first == 2) {
      std::fill(cells_.begin(), cells_.end(), Blank());
    } else if (final == 'm') {
      Sgr(parameters);
    } else if (final == '@') {
      InsertBlanks(count);
    } else {
      ADD_FAILURE() << "unknown sequence ending in '" << final << "'";
    }
    return i + 1;
  }

  int rows_, columns_;
  bool margins_, pending_wrap_, bce_;
  std::vector<ModelCell> cells_;
  ModelCell pen_;
  int row_ = 1, column_ = 1;
  bool wrap_waits_ = false;
  bool am_on_ = margins_;
  bool insert_ = false;
  bool cursor_visible_ = true;
  bool line_drawing_ = false;
  int scrolls_ = 0;
};

// How a terminal takes its last cell when writing it plainly would scroll.
enum class LastCellWay { kMarginsOff, kInsertMode, kInsertBlank, kNone };

struct Description {
  const char* name;
  bool automatic_margins, pending_wrap;
  int colours;  // 0, 8 or 16
  bool back_colour_erase;
  LastCellWay last_cell = LastCellWay::kMarginsOff;
  bool utf8 = true;  // the locale's character set
};

void PrintTo(const Description& d, std::ostream* out) { *out << d.name; }

// xterm's acsc: no solid block among its symbols.
constexpr std::string_view kXtermLineDrawing = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

TerminalControls Controls(const Description& d) {
  TerminalControls controls = testing::XtermControls();
  controls.foreground.clear();  // colours below, as the description has them
  controls.background.clear();
  controls.hide_cursor = "\x1b[?25l";
  controls.show_cursor = "\x1b[?25h";
  if (d.last_cell == LastCellWay::kMarginsOff) {
    controls.margins_off = "\x1b[?7l";
    controls.margins_on = "\x1b[?7h";
  }
  if (d.last_cell == LastCellWay::kMarginsOff || d.last_cell == LastCellWay::kInsertMode) {
    controls.insert_on = "\x1b[4h";
    controls.insert_off = "\x1b[4l";
  }
  if (d.last_cell != LastCellWay::kNone) controls.insert_blank = "\x1b[@";
  if (!d.utf8) {
    controls.utf8 = false;
    controls.line_drawing_map = kXtermLineDrawing;
    controls.line_drawing_on = "\x1b(0";
    controls.line_drawing_off = "\x1b(B";
  }
  controls.automatic_margins = d.automatic_margins;
  controls.pending_wrap = d.pending_wrap;
  if (d.colours > 0) {
    controls.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m";
    controls.background = "\x1b[4%p1%dm";
    controls.sixteen_colours = d.colours >= 16;
  }
  return controls;
}

// A screen of random glyphs (every byte) and attributes.
DisplayPage RandomPage(std::mt19937& random) {
  DisplayPage page;
  for (Cell& cell : page) {
    cell.character = static_cast<std::uint8_t>(random() & 0xFF);
    cell.attribute = static_cast<std::uint8_t>(random() & 0xFF);
  }
  return page;
}

// The next screen: each row kept, damaged in a few cells, blanked, or all new; now and then
// runs of one attribute, as boxes have.
DisplayPage NextPage(const DisplayPage& before, std::mt19937& random) {
  DisplayPage page = before;
  const DisplayPage fresh = RandomPage(random);
  for (int row = 0; row < kScreenRows; ++row) {
    const std::size_t start = static_cast<std::size_t>(row * kScreenColumns);
    switch (random() % 6) {
      case 0: break;
      case 5:
        // A few glyphs changed in place, their colours kept: short gaps of unchanged cells
        // between them, which may be cheaper written again than moved over.
        for (int n = static_cast<int>(random() % 8); n >= 0; --n) {
          page[start + random() % kScreenColumns].character = static_cast<std::uint8_t>(random() & 0xFF);
        }
        break;
      case 1:
        for (int n = static_cast<int>(random() % 6); n >= 0; --n) {
          page[start + random() % kScreenColumns] = fresh[start + random() % kScreenColumns];
        }
        break;
      case 2:
        for (int column = 0; column < kScreenColumns; ++column) page[start + column] = {' ', 0x07};
        break;
      case 3: {
        const std::uint8_t attribute = static_cast<std::uint8_t>(random() & 0xFF);
        for (int column = 0; column < kScreenColumns; ++column) page[start + column] = {fresh[start + column].character, attribute};
        break;
      }
      default:
        for (int column = 0; column < kScreenColumns; ++column) page[start + column] = fresh[start + column];
    }
  }
  return page;
}

// What the model shows for a code page 437 byte: its UTF-8 glyph, or where the locale is not
// UTF-8, ASCII as itself, a box or shade character as its line-drawing symbol, else '?'.
std::string ExpectedGlyph(const Description& d, std::uint8_t character) {
  if (d.utf8) return std::string(Cp437GlyphAsUtf8(character));
  const char32_t shown = Cp437ToUnicode(character);
  if (shown >= 0x20 && shown < 0x7F) return std::string(1, static_cast<char>(shown));
  const std::optional<char> symbol = LineDrawingSymbolOf(shown);
  if (symbol && kXtermLineDrawing.find(*symbol) != std::string_view::npos) return "line-drawing " + std::string(1, *symbol);
  return "?";
}

// The bytes for a terminal whose locale is not UTF-8 hold nothing past ASCII.
std::string_view PlainWhereNotUtf8(const Description& d, std::string_view bytes) {
  if (!d.utf8) {
    for (const char c : bytes) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  }
  return bytes;
}

class CellWriterEffect : public ::testing::TestWithParam<Description> {};

TEST_P(CellWriterEffect, RandomScreenPairsShowAsAFreshPaintOfTheSecond) {
  const Description& d = GetParam();
  const int windows[][2] = {{25, 80}, {24, 80}, {30, 100}, {26, 81}};
  std::mt19937 random(20);
  for (const auto& [rows, columns] : windows) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    const WindowLayout layout = LayoutForWindow(rows, columns);
    CellWriter writer(Controls(d));
    writer.SetLayout(layout);
    TerminalModel terminal(rows, columns, d.automatic_margins, d.pending_wrap, d.back_colour_erase);
    DisplayPage shown = RandomPage(random);
    terminal.Feed(PlainWhereNotUtf8(d, writer.Frame(nullptr, shown, false, 1, 1)));
    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE(step);
      const DisplayPage next = NextPage(shown, random);
      const bool cursor_shown = random() % 3 == 0;
      const int cursor_row = 1 + static_cast<int>(random() % kScreenRows);
      const int cursor_column = 1 + static_cast<int>(random() % kScreenColumns);
      terminal.Feed(PlainWhereNotUtf8(d, writer.Frame(&shown, next, cursor_shown, cursor_row, cursor_column)));
      shown = next;

      // The same screen painted afresh on a terminal of its own.
      CellWriter fresh_writer(Controls(d));
      fresh_writer.SetLayout(layout);
      TerminalModel fresh(rows, columns, d.automatic_margins, d.pending_wrap, d.back_colour_erase);
      fresh.Feed(fresh_writer.Frame(nullptr, next, false, 1, 1));

      ASSERT_EQ(terminal.Scrolls(), 0);
      ASSERT_EQ(fresh.Scrolls(), 0);
      for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
          const bool last_cell = row == rows && column == columns;
          // Without any way to write it, the last cell of a scrolling terminal is left alone.
          if (last_cell && d.automatic_margins && !d.pending_wrap && d.last_cell == LastCellWay::kNone) continue;
          ASSERT_EQ(terminal.At(row, column), fresh.At(row, column)) << "row " << row << " column " << column;
        }
      }
      // Every screen cell shows its glyph where the layout puts it; the rest is blank.
      for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
          const int screen_row = row - layout.top, screen_column = column - layout.left;
          bool inside = screen_column >= 1 && screen_column <= kScreenColumns && screen_row >= 1 && screen_row <= kScreenRows;
          // A window of 24 rows shows screen rows 1 to 23 and then row 25.
          if (rows == kScreenRows - 1) inside = screen_column >= 1 && screen_column <= kScreenColumns;
          if (!inside) {
            ASSERT_EQ(fresh.At(row, column), ModelCell{}) << "row " << row << " column " << column;
            continue;
          }
          const int from_row = rows == kScreenRows - 1 && row == rows ? kScreenRows : screen_row;
          if (row == rows && column == columns && d.automatic_margins && !d.pending_wrap &&
              d.last_cell == LastCellWay::kNone) {
            continue;
          }
          const std::size_t index = static_cast<std::size_t>((from_row - 1) * kScreenColumns + screen_column - 1);
          ASSERT_EQ(fresh.At(row, column).glyph, ExpectedGlyph(d, next[index].character))
              << "row " << row << " column " << column;
        }
      }
      EXPECT_EQ(terminal.CursorVisible(), cursor_shown);
      if (cursor_shown) {
        const int row = layout.TerminalRow(cursor_row);
        EXPECT_EQ(terminal.Row(), row == 0 ? layout.TerminalRow(kScreenRows) : row);
        EXPECT_EQ(terminal.Column(), layout.TerminalColumn(cursor_column));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, CellWriterEffect,
    ::testing::Values(Description{"Xterm16Colours", true, true, 16, false}, Description{"Xterm16ColoursBce", true, true, 16, true},
                      Description{"Linux8ColoursBce", true, true, 8, true}, Description{"Vt100Monochrome", true, true, 0, false},
                      Description{"NoXenlMarginsOff", true, false, 8, false},
                      Description{"NoXenlInsertMode", true, false, 16, true, LastCellWay::kInsertMode},
                      Description{"NoXenlInsertBlank", true, false, 0, false, LastCellWay::kInsertBlank},
                      Description{"NoXenlNoWay", true, false, 8, true, LastCellWay::kNone},
                      Description{"NoAutomaticMargins", false, false, 16, false},
                      Description{"NoAutomaticMarginsMonochromeBce", false, true, 0, true},
                      Description{"NotUtf8Xterm", true, true, 16, false, LastCellWay::kMarginsOff, false},
                      Description{"NotUtf8NoXenlInsertMode", true, false, 8, true, LastCellWay::kInsertMode, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The looks the terminal shows for the attributes, one mapping for every terminal: DOS blue
// and red (and cyan and brown) swap into ANSI order, bright is bold with 8 colours and the
// bright colour with 16, blink is blink; without colours, the monochrome looks.
TEST(CellWriterEffect, AttributesShowAsTheirColours) {
  // The terminal's colours and the attribute; the look, glyph aside.
  const testing::Case<std::tuple<int, std::uint8_t>, ModelCell> cases[] = {
      {{16, 0x1F}, {"x", 15, 4}},          {{8, 0x1F}, {"x", 7, 4, true}},
      {{16, 0x74}, {"x", 1, 7}},           {{16, 0x20}, {"x", 0, 2}},
      {{16, 0x36}, {"x", 3, 6}},           {{8, 0x94}, {"x", 1, 4, false, true}},
      {{0, 0x70}, {"x", -1, -1, false, false, true}}, {{0, 0x74}, {"x", -1, -1, false, false, true, true}},
  };
  testing::ForEachCase(cases, [](int colours, std::uint8_t attribute, const ModelCell& look) {
    Description d{"", true, true, colours, false};
    CellWriter writer(Controls(d));
    TerminalModel terminal(25, 80, true, true, false);
    DisplayPage page;
    page.fill({'x', attribute});
    terminal.Feed(writer.Frame(nullptr, page, false, 1, 1));
    EXPECT_EQ(terminal.At(10, 10), look);
  });
}

}  // namespace
}  // namespace quillmark
