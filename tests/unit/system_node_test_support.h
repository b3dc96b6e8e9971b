#pragma once
// Helpers for the tests of the System and Node reports: the whole program over a temporary
// BBS directory, the expected printed page and the check of a screen-view page.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "screen/toolkit.h"
#include "app/main_loop.h"
#include "test_support.h"

namespace quillmark::testing {

// A text followed by its NUL.
inline void PutTextZ(std::string& record, std::size_t offset, const std::string& text) {
  PutText(record, offset, text + std::string(1, '\0'));
}

// A label and the display text it is expected to show.
using ValueLine = std::pair<std::string, std::string>;

inline const DosKey kAltPKey = keys::kAltP;
inline const DosKey kF10Key = keys::kF10;
inline const DosKey kCtrlF7Key = keys::kCtrlF7;

// QUILMARK.CFG with the directory as home path and the given printer line.
inline void WriteConfiguration(const TempDir& dir, const std::string& printer_line = "LPT1") {
  WriteFile(dir / "QUILMARK.CFG", dir.Path().string() + "\r\n" + printer_line + "\r\n");
}

// Runs the whole program over the keys and leaves it with Alt+X on the menu bar; returns
// the screen at every wait. The last one is that menu bar.
inline std::vector<TextScreen> RunProgram(const TempDir& dir, std::vector<DosKey> keys) {
  keys.push_back(keys::kAltX);
  ProgramUnderTest program(dir.Path(), std::move(keys));
  EXPECT_EQ(RunQuillmark(program.state), 0);
  return program.console.waits;
}

// The menu bar waits on the restored desktop.
inline void ExpectMenuBack(const TextScreen& screen) {
  EXPECT_TRUE(screen.Page(0) == screen.Page(2)) << "the saved desktop is not back";
  EXPECT_EQ(RowText(screen, 25, 19, 62), std::string(kProgramBanner));
}

// Runs the report to File over `data` as the data file `data_name` and returns the report
// file `report_name`; the program must go through the menu bar, the pull-down, the prompt
// and the file notice back to the menu bar, and leave the data file as it was.
inline std::string ReportFileOf(const std::string& data_name, const std::string& data,
                                const std::vector<DosKey>& to_file_keys, const std::string& report_name) {
  TempDir dir;
  WriteConfiguration(dir);
  WriteFile(dir / data_name, data);
  const auto waits = RunProgram(dir, to_file_keys);
  EXPECT_EQ(waits.size(), 5u);
  if (!waits.empty()) ExpectMenuBack(waits.back());
  EXPECT_EQ(ReadFile(dir / data_name), data);  // read, never changed
  return ReadFile(dir / report_name);
}

// Keys typed in a report view and how many of its pages they show before it ends.
struct ViewExitCase {
  std::vector<DosKey> view_keys;
  std::size_t pages_seen;
};

// Opens the report's view over `data` as `data_name` with the pull-down's hot letter, types
// each case's keys, and expects that many pages and then the menu bar on the desktop.
inline void ExpectViewEndsAfter(const std::string& data_name, const std::string& data, const DosKey& hot_letter,
                                const std::vector<ViewExitCase>& cases) {
  for (const ViewExitCase& c : cases) {
    SCOPED_TRACE(c.pages_seen);
    TempDir dir;
    WriteConfiguration(dir);
    WriteFile(dir / data_name, data);
    std::vector<DosKey> keys = {kAltPKey, hot_letter, OrdinaryKey('S')};
    keys.insert(keys.end(), c.view_keys.begin(), c.view_keys.end());
    const auto waits = RunProgram(dir, keys);
    ASSERT_EQ(waits.size(), 3 + c.pages_seen + 1);
    ExpectMenuBack(waits.back());
  }
}

// The printed page of a one-record report: banner line, empty line, title, two empty lines,
// the value lines from column 10, the form-feed line.
inline std::string ExpectedPage(int title_column, const std::string& title, const std::vector<ValueLine>& lines) {
  std::string page = std::string(17, ' ') + std::string(kProgramBanner) + "\r\n\r\n";
  page += std::string(static_cast<std::size_t>(title_column - 1), ' ') + title + "\r\n\r\n\r\n";
  for (const auto& [label, value] : lines) page += std::string(9, ' ') + label + value + "\r\n";
  return page + "\f\r\n";
}

// One page of a report view: the frame, the title on row 4, the lines from row 6, blanks
// elsewhere inside the frame, the exit hint, all white on blue; the banner on the status line.
inline void ExpectViewPage(const TextScreen& screen, const std::string& title, const std::vector<ValueLine>& lines) {
  constexpr std::uint8_t kWhiteOnBlue = 0x1F;
  EXPECT_EQ(static_cast<unsigned char>(screen.At(3, 6).character), 218);
  EXPECT_EQ(static_cast<unsigned char>(screen.At(22, 75).character), 217);
  EXPECT_EQ(RowText(screen, 25, 19, 62), std::string(kProgramBanner));
  auto expect_row = [&](int row, const std::string& text) {
    const std::string inside = text + std::string(67 - text.size(), ' ');
    EXPECT_EQ(RowText(screen, row, 8, 74), inside) << "row " << row;
    for (int column = 7; column <= 74; ++column) {
      ASSERT_EQ(AttributeAt(screen, row, column), kWhiteOnBlue) << "row " << row << " column " << column;
    }
  };
  for (int row = 4; row <= 20; ++row) {
    const int line = row - 6;
    if (row == 4) {
      expect_row(row, title);
    } else if (line >= 0 && line < static_cast<int>(lines.size())) {
      expect_row(row, lines[static_cast<std::size_t>(line)].first + lines[static_cast<std::size_t>(line)].second);
    } else {
      expect_row(row, "");
    }
  }
  EXPECT_EQ(RowText(screen, 21, 34, 45), "<F10> - Exit");
  EXPECT_EQ(AttributeAt(screen, 21, 34), kWhiteOnBlue);
}

// Lines first..last (from 1) of a report.
inline std::vector<ValueLine> LinesOf(const std::vector<ValueLine>& all, std::size_t first, std::size_t last) {
  return {all.begin() + static_cast<std::ptrdiff_t>(first - 1), all.begin() + static_cast<std::ptrdiff_t>(last)};
}

// Whether a text shows anywhere on a screen page.
inline bool ScreenShows(const TextScreen& screen, const std::string& text) {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (RowText(screen, row).find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace quillmark::testing
