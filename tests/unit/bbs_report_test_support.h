#pragma once
// Helpers for the tests of the conference, file-area, events and daily-limits reports: a
// temporary BBS below the test's directory, the whole program run over scripted keys, and
// the checks of a report view.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "screen/toolkit.h"
#include "app/main_loop.h"
#include "test_support.h"

namespace quillmark::testing {

inline constexpr std::uint8_t kWhiteOnBlue = 0x1F;
inline constexpr std::uint8_t kBlackOnGrey = 0x70;
inline constexpr std::uint8_t kRedOnGrey = 0x74;

inline DosKey AltP() { return keys::kAltP; }
inline DosKey F10() { return keys::kF10; }
inline DosKey CtrlF7() { return keys::kCtrlF7; }

// The test's directory holds QUILMARK.CFG and the BBS in "bbs", named by a relative home
// path, so the upper-cased home path never depends on the temporary directory's name.
class TestBbs {
 public:
  TestBbs() { WriteFile(dir_ / "QUILMARK.CFG", "BBS\r\nLPT1\r\n"); std::filesystem::create_directories(dir_ / "bbs"); }

  // A data file below the BBS, e.g. "MWORK/MCONF.DAT".
  std::filesystem::path Data(const std::string& relative) const { return dir_.Path() / "bbs" / relative; }
  void WriteData(const std::string& relative, const std::string& bytes) const { WriteFile(Data(relative), bytes); }
  // The data file holding `bytes`, or when `missing` only the directory it would be in.
  void WriteDataUnlessMissing(const std::string& relative, bool missing, const std::string& bytes = "") const {
    if (missing) {
      std::filesystem::create_directories(Data(relative).parent_path());
    } else {
      WriteData(relative, bytes);
    }
  }
  // A report file in the current directory.
  std::string Report(const std::string& name) const { return ReadFile(dir_ / name); }
  bool ReportExists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
  const std::filesystem::path& Path() const { return dir_.Path(); }

  // Alt+P, the menu's hot letter, then `keys`, then Alt+X on the menu bar. Returns the
  // screen at every wait; the first two are the menu bar and the pull-down menu, the third
  // the destination prompt, the last the menu bar the program left from.
  std::vector<TextScreen> Run(char hot_letter, std::vector<DosKey> keys) const {
    std::vector<DosKey> script = {AltP(), OrdinaryKey(hot_letter)};
    script.insert(script.end(), keys.begin(), keys.end());
    script.push_back(keys::kAltX);
    ProgramUnderTest program(dir_.Path(), std::move(script));
    EXPECT_EQ(RunQuillmark(program.state), 0);
    return program.console.waits;
  }

  // The report to the File destination; returns the report file's bytes.
  std::string PrintToFile(char hot_letter, const std::string& report_name) const {
    const auto waits = Run(hot_letter, {OrdinaryKey('F'), OrdinaryKey(' ')});
    EXPECT_EQ(waits.size(), 5u) << "the printed report waited for a key";
    return Report(report_name);
  }

 private:
  TempDir dir_;
};

// The menu bar waits on the restored desktop.
inline void ExpectMenuBack(const TextScreen& screen) {
  EXPECT_TRUE(screen.Page(0) == screen.Page(2)) << "the saved desktop is not back";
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
    text.resize(67, ' ');
    EXPECT_EQ(RowText(screen, row, 8, 74), text) << "row " << row;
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

}  // namespace quillmark::testing
