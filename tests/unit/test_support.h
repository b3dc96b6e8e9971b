#pragma once
// What the unit tests share: the host stand-ins of test_host.h, the whole program run over
// a temporary board, and the checks of the screen and of printed text that several
// reports' tests make, and the table-test rows of ../table_case.h. One definition of each; a
// test file adds only what is its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/main_loop.h"
#include "screen/toolkit.h"
#include "table_case.h"
#include "test_host.h"

namespace quillmark::testing {

// ---- Keys, text and lines ---------------------------------------------------------------

// Any key that is no command where it is typed.
inline constexpr DosKey kAnyKey = OrdinaryKey(' ');

// Attribute bytes the checks read back.
inline constexpr std::uint8_t kWhiteOnBlue = 0x1F;
inline constexpr std::uint8_t kBlackOnGrey = 0x70;
inline constexpr std::uint8_t kRedOnGrey = 0x74;

// A label and the display text it is expected to show.
using ValueLine = std::pair<std::string, std::string>;

// Lines first..last (from 1) of a report's value lines.
inline std::vector<ValueLine> ValueLinesOf(const std::vector<ValueLine>& all, std::size_t first, std::size_t last) {
  return {all.begin() + static_cast<std::ptrdiff_t>(first - 1), all.begin() + static_cast<std::ptrdiff_t>(last)};
}

// Splits report text into its lines (each ended by CR LF).
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return lines;
}

// Nine blanks: text at column 10.
inline std::string AtColumn10(const std::string& text) { return std::string(9, ' ') + text; }

// The printed page of a one-record report: banner line, empty line, title, two empty lines,
// the value lines from column 10, the form-feed line.
inline std::string ExpectedPage(int title_column, const std::string& title, const std::vector<ValueLine>& lines) {
  std::string page = std::string(17, ' ') + std::string(kProgramBanner) + "\r\n\r\n";
  page += std::string(static_cast<std::size_t>(title_column - 1), ' ') + title + "\r\n\r\n\r\n";
  for (const auto& [label, value] : lines) page += std::string(9, ' ') + label + value + "\r\n";
  return page + "\f\r\n";
}

// ---- The program over a board -----------------------------------------------------------

// QUILMARK.CFG in `directory` with its two lines.
inline void WriteConfiguration(const std::filesystem::path& directory, const std::string& home_line,
                               const std::string& printer_line = "LPT1") {
  WriteFile(directory / "QUILMARK.CFG", home_line + "\r\n" + printer_line + "\r\n");
}

// The saved desktop is on the visible page: the menu bar is back.
inline bool ShowsSavedDesktop(const TextScreen& screen) { return screen.Page(0) == screen.Page(2); }

// Rows 1 to 18 and the status line are exactly the saved desktop.
inline ::testing::AssertionResult OutsideTheNoticeIsTheSavedDesktop(const TextScreen& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row >= 19 && row <= 24) continue;
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (!(screen.At(row, column) == screen.At(row, column, 2))) {
        return ::testing::AssertionFailure() << "row " << row << " column " << column << " differs from the saved desktop";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The menu bar back after a fault: the saved desktop outside rows 19 to 24, and the
// notice box there with `headline` on row 20 and `reason` on row 22 (each as the start of
// what is written there, centred on the row).
inline ::testing::AssertionResult ShowsFaultNotice(const TextScreen& screen, const std::string& headline,
                                                   const std::string& reason = {}) {
  ::testing::AssertionResult outside = OutsideTheNoticeIsTheSavedDesktop(screen);
  if (!outside) return outside;
  if (static_cast<unsigned char>(screen.At(19, 6).character) != 0xDA) {
    return ::testing::AssertionFailure() << "no notice box on row 19: '" << RowText(screen, 19) << "'";
  }
  const auto holds = [&screen](int row, const std::string& text) {
    const std::string shown = RowText(screen, row, 7, 74);
    const auto first = shown.find_first_not_of(' ');
    return first != std::string::npos && shown.compare(first, text.size(), text) == 0;
  };
  if (!holds(20, headline)) {
    return ::testing::AssertionFailure() << "row 20 shows '" << RowText(screen, 20) << "', not '" << headline << "'";
  }
  if (!reason.empty() && !holds(22, reason)) {
    return ::testing::AssertionFailure() << "row 22 shows '" << RowText(screen, 22) << "', not '" << reason << "'";
  }
  return ::testing::AssertionSuccess();
}

// The same as an expectation; an empty headline takes any.
inline void ExpectFaultNoticeBack(const TextScreen& screen, const std::string& headline = "",
                                  const std::string& reason = "") {
  EXPECT_TRUE(ShowsFaultNotice(screen, headline, reason));
}

// The menu bar is back: the saved desktop, with or without a fault's notice.
inline bool ShowsMenuBar(const TextScreen& screen) {
  return screen.Page(0) == screen.Page(2) || ShowsFaultNotice(screen, "");
}

// The menu bar waits on the restored desktop.
inline void ExpectMenuBack(const TextScreen& screen) {
  EXPECT_TRUE(ShowsSavedDesktop(screen)) << "the saved desktop is not back";
  EXPECT_EQ(RowText(screen, 25, 19, 62), std::string(kProgramBanner));
}

// Runs the whole program in `directory` over the console's keys, which end with Alt+X on
// the menu bar. Fails the test if the program asked for more keys than the script has (a
// report that did not end) or did not leave normally.
inline void RunProgramOver(ScriptedConsole& console, const std::filesystem::path& directory) {
  ProgramOver program(console, directory);
  try {
    EXPECT_EQ(RunQuillmark(program.state), 0);
  } catch (const ScriptFinished&) {
    ADD_FAILURE() << "the program was still waiting for a key after the script's Alt+X";
  }
}

// The program over the keys, then Alt+X on the menu bar; the screen at every wait. The
// last one is that menu bar.
inline std::vector<TextScreen> RunProgram(const std::filesystem::path& directory, std::vector<DosKey> keys) {
  keys.push_back(keys::kAltX);
  ScriptedConsole console(std::move(keys));
  RunProgramOver(console, directory);
  return console.waits;
}

// A temporary directory that holds QUILMARK.CFG and the BBS in "BBS", named by a relative
// home path, so the upper-cased home path never depends on the temporary directory's name.
// The report files land in the directory itself.
class TestBbs {
 public:
  explicit TestBbs(const std::string& printer_line = "LPT1") {
    std::filesystem::create_directories(Home());
    SetPrinterLine(printer_line);
  }

  void SetPrinterLine(const std::string& line) const { WriteConfiguration(Path(), "BBS", line); }

  const std::filesystem::path& Path() const { return dir_.Path(); }
  std::filesystem::path Home() const { return dir_ / "BBS"; }
  // A data file below the BBS, e.g. "MWORK/MCONF.DAT".
  std::filesystem::path Data(std::string_view relative) const { return Home() / std::string(relative); }
  void WriteData(std::string_view relative, const std::string& bytes) const { WriteFile(Data(relative), bytes); }
  // The data file holding `bytes`, or when `missing` only the directory it would be in.
  void WriteDataUnlessMissing(std::string_view relative, bool missing, const std::string& bytes = "") const {
    if (missing) {
      std::filesystem::create_directories(Data(relative).parent_path());
    } else {
      WriteData(relative, bytes);
    }
  }
  // A report file (or the printer's file) in the current directory.
  std::string Report(std::string_view name) const { return ReadFile(dir_ / std::string(name)); }
  bool ReportExists(std::string_view name) const {
    return std::filesystem::exists(std::filesystem::symlink_status(dir_ / std::string(name)));
  }

  // Alt+P, the menu's hot letter, then `keys`, then Alt+X on the menu bar. Returns the
  // screen at every wait; the first two are the menu bar and the pull-down menu, the third
  // the destination prompt, the last the menu bar the program left from.
  std::vector<TextScreen> Run(char hot_letter, std::vector<DosKey> keys) const {
    keys.insert(keys.begin(), {keys::kAltP, OrdinaryKey(hot_letter)});
    return RunProgram(Path(), std::move(keys));
  }

  // The report to the File destination; returns the report file's bytes.
  std::string PrintToFile(char hot_letter, const std::string& report_name) const {
    const auto waits = Run(hot_letter, {OrdinaryKey('F'), kAnyKey});
    EXPECT_EQ(waits.size(), 5u) << "the printed report waited for a key";
    return Report(report_name);
  }

 private:
  TempDir dir_;
};

// Runs the report to File over `data` as the data file `data_name` and returns the report
// file `report_name`; the program must go through the menu bar, the pull-down, the prompt
// and the file notice back to the menu bar, and leave the data file as it was.
inline std::string ReportFileOf(const std::string& data_name, const std::string& data,
                                const std::vector<DosKey>& to_file_keys, const std::string& report_name) {
  TestBbs bbs;
  bbs.WriteData(data_name, data);
  const auto waits = RunProgram(bbs.Path(), to_file_keys);
  EXPECT_EQ(waits.size(), 5u);
  if (!waits.empty()) ExpectMenuBack(waits.back());
  EXPECT_EQ(ReadFile(bbs.Data(data_name)), data);  // read, never changed
  return bbs.Report(report_name);
}

// ---- Report views -----------------------------------------------------------------------

// A row inside the view box: the text from column 8, blanks after it up to column 74.
inline void ExpectViewRow(const TextScreen& screen, int row, std::string text) {
  EXPECT_LE(text.size(), 67u) << "row " << row << " expected past the box";
  text.resize(67, ' ');
  EXPECT_EQ(RowText(screen, row, 8, 74), text) << "row " << row;
}

// Rows 4 to 20 inside the view box: each expected text from column 8, blanks after it up
// to column 74, all white on blue; rows not listed are blank. Row 21 holds the exit hint.
inline void ExpectViewRows(const TextScreen& screen, const std::vector<std::pair<int, std::string>>& rows) {
  EXPECT_EQ(static_cast<unsigned char>(screen.At(3, 6).character), 218);
  EXPECT_EQ(static_cast<unsigned char>(screen.At(22, 75).character), 217);
  EXPECT_EQ(RowText(screen, 25, 19, 62), std::string(kProgramBanner));
  for (int row = 4; row <= 20; ++row) {
    std::string text;
    for (const auto& [number, expected] : rows) {
      if (number == row) text = expected;
    }
    ExpectViewRow(screen, row, text);
    for (int column = 7; column <= 74; ++column) {
      ASSERT_EQ(AttributeAt(screen, row, column), kWhiteOnBlue) << "row " << row << " column " << column;
    }
  }
  EXPECT_EQ(RowText(screen, 21, 34, 45), "<F10> - Exit");
  EXPECT_EQ(AttributeAt(screen, 21, 34), kWhiteOnBlue);
}

// The rows of a view page: `heading` on row 4, then `lines` from row 6.
inline std::vector<std::pair<int, std::string>> PageRows(const std::string& heading,
                                                         const std::vector<std::string>& lines) {
  std::vector<std::pair<int, std::string>> rows = {{4, heading}};
  int row = 6;
  for (const std::string& line : lines) rows.emplace_back(row++, line);
  return rows;
}
inline std::vector<std::pair<int, std::string>> PageRows(const std::string& heading,
                                                         const std::vector<ValueLine>& lines) {
  std::vector<std::string> texts;
  for (const auto& [label, value] : lines) texts.push_back(label + value);
  return PageRows(heading, texts);
}

// The nothing-to-view notice over the prompt box: the frame from column 18 to
// `box_right` - 1, the sentence on row 12 with the file name in red.
inline void ExpectNothingToView(const TextScreen& screen, int box_right, const std::string& red_name) {
  EXPECT_EQ(static_cast<unsigned char>(screen.At(11, 18).character), 218);
  EXPECT_EQ(static_cast<unsigned char>(screen.At(11, box_right - 1).character), 191);
  EXPECT_EQ(static_cast<unsigned char>(screen.At(13, box_right - 1).character), 217);
  EXPECT_EQ(static_cast<unsigned char>(screen.At(12, box_right - 1).character), 179);
  const std::string sentence = "Nothing to view in the " + red_name + "file!";
  EXPECT_EQ(RowText(screen, 12, 21, 20 + static_cast<int>(sentence.size())), sentence);
  for (int column = 21; column < 21 + static_cast<int>(sentence.size()); ++column) {
    const bool in_name = column >= 44 && column < 44 + static_cast<int>(red_name.size());
    EXPECT_EQ(AttributeAt(screen, 12, column), in_name ? kRedOnGrey : kBlackOnGrey) << "column " << column;
  }
}

// Whether a text shows anywhere on a screen page.
inline bool ScreenShows(const TextScreen& screen, const std::string& text) {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (RowText(screen, row).find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace quillmark::testing
