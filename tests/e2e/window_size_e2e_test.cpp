// The 80x25 screen in windows of other sizes: at exactly 80x24 rows 1 to 23 as they are and
// the status line on row 24; in a larger window centred with the rest blank, following every
// resize; LINES and COLUMNS in the environment never taken for the size; a window of any size
// costs no more memory than a few megabytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "e2e_support.h"

namespace quillmark::e2e {
namespace {

StartOptions WindowOf(int columns, int rows) {
  StartOptions options;
  options.columns = columns;
  options.rows = rows;
  return options;
}

// Row `row` of the window holds the whole status line `text` in black on grey.
::testing::AssertionResult StatusLineOnRow(const CapturedScreen& window, int row, std::string_view text) {
  return window.HasRun(row, 1, StatusLine(text), 0, 7);
}

// Every cell of the window outside the centred screen is blank in the terminal's own colours.
::testing::AssertionResult BlankAroundTheScreen(const CapturedScreen& window) {
  const int top = (window.Rows() - 25) / 2;
  const int left = (window.Columns() - 80) / 2;
  for (int row = 1; row <= window.Rows(); ++row) {
    for (int column = 1; column <= window.Columns(); ++column) {
      const bool inside = row > top && row <= top + 25 && column > left && column <= left + 80;
      const ScreenCell& cell = window.At(row, column);
      if (!inside && (cell.glyph != " " || cell.background != kDefaultColour)) {
        return ::testing::AssertionFailure() << "row " << row << " column " << column << " shows '" << cell.glyph
                                             << "'\n" << window.Dump();
      }
    }
  }
  return ::testing::AssertionSuccess();
}

using ReportCase = SampleReportView;

class EightyByTwentyFourEndToEnd : public ReportEndToEnd, public ::testing::WithParamInterface<ReportCase> {};

// The prompt and the first page of each report's view, each as at 25 rows, with the status
// line (the report's title at the prompt, the banner in the view) on row 24.
TEST_P(EightyByTwentyFourEndToEnd, PromptAndViewAsAtTwentyFiveRowsWithTheStatusLineOnRow24) {
  const ReportCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  ASSERT_NO_FATAL_FAILURE(StartProgram(false, WindowOf(80, 24)));
  EXPECT_TRUE(StatusLineOnRow(session_.Capture(), 24, kBanner));
  ASSERT_NO_FATAL_FAILURE(OpenReport(c.report));
  EXPECT_TRUE(StatusLineOnRow(session_.Capture(), 24, c.report.title));
  EXPECT_TRUE(ShadeRun(session_.Capture(), 23, 1, 80));
  session_.SendKeys({"s"});
  ASSERT_TRUE(WaitForScreen(
      [&c](const CapturedScreen& s) {
        ::testing::AssertionResult result = ShowsViewBoxOnDesktop(s);
        if (result) result = s.HasRun(4, kViewColumn, c.first_heading, kViewForeground, kViewBackground);
        return result;
      },
      "the first page"));
  const CapturedScreen window = session_.Capture();
  EXPECT_TRUE(StatusLineOnRow(window, 24, kBanner));
  // Row 23 holds the view box's shadow over the shade, as at 25 rows.
  EXPECT_TRUE(window.HasRun(23, 8, Repeat("░", 68), 7, 0));
  session_.SendKeys({"F10"});
  ASSERT_TRUE(WaitForBareDesktop());
}

INSTANTIATE_TEST_SUITE_P(Reports, EightyByTwentyFourEndToEnd, ::testing::ValuesIn(kSampleReportViews),
                         [](const auto& info) { return std::string(info.param.name); });

class WindowSizeEndToEnd : public ReportEndToEnd {};

// A fault's notice covers rows 19 to 24 of the screen: at 80x24 its rows 19 to 23 show, and
// the status line below them.
TEST_F(WindowSizeEndToEnd, FaultNoticeAtEightyByTwentyFour) {
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  std::filesystem::remove(board_ / "QUILMARK.CFG");
  ASSERT_NO_FATAL_FAILURE(StartProgram(false, WindowOf(80, 24)));
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return s.RowText(20).find("QUILMARK.CFG") != std::string::npos; },
                               "the configuration notice"));
  const CapturedScreen window = session_.Capture();
  EXPECT_TRUE(window.HasRun(19, 6, "┌" + Repeat("─", 68) + "┐", 0, 7));
  const std::string headline = "QUILMARK.CFG could not be read";
  EXPECT_TRUE(window.HasRun(20, (82 - static_cast<int>(headline.size())) / 2, headline, 4, 7));
  EXPECT_NE(window.RowText(22).find("QUILMARK.CFG does not exist"), std::string::npos);
  EXPECT_TRUE(window.HasRun(23, 6, "└" + Repeat("─", 68) + "┘", 0, 7));
  EXPECT_TRUE(StatusLineOnRow(window, 24, kBanner));
  for (int row = 2; row <= 18; ++row) EXPECT_TRUE(ShadeRun(window, row, 1, 80));
}

// In a larger window the screen stands centred with the rest blank; it follows a resize to
// another size, and back to 80x25 it stands at the top-left again.
TEST_F(WindowSizeEndToEnd, LargerWindowShowsTheScreenCentredAndFollowsResizes) {
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  ASSERT_NO_FATAL_FAILURE(StartProgram(false, WindowOf(100, 30)));
  ASSERT_TRUE(WaitForBareDesktop());
  CapturedScreen window = session_.Capture();
  EXPECT_TRUE(BlankAroundTheScreen(window));
  EXPECT_TRUE(window.HasRun(3, 11, "  ", 0, 7));  // the menu bar from row 3, column 11
  ASSERT_NO_FATAL_FAILURE(OpenReport(kSystemReport));
  session_.SendKeys({"s"});
  ASSERT_TRUE(WaitForProgramText(4, kViewColumn, "Velbox System Configuration"));
  EXPECT_TRUE(BlankAroundTheScreen(session_.Capture()));
  const CapturedScreen first_page = ProgramScreenOf(session_.Capture());

  session_.Resize(133, 44);
  ASSERT_TRUE(session_.WaitFor(
      [&first_page](const CapturedScreen& s) {
        return s.Columns() == 133 && ProgramScreenOf(s).ShowsTheSameDosScreenAs(first_page) && BlankAroundTheScreen(s);
      },
      "the page centred in 133x44"));
  session_.Resize(80, 25);
  ASSERT_TRUE(session_.WaitFor([&first_page](const CapturedScreen& s) { return s.ShowsTheSameDosScreenAs(first_page); },
                               "the page at the top-left"));
  session_.SendKeys({"F10"});
  ASSERT_TRUE(WaitForBareDesktop());
}

// VmHWM of the program, in kilobytes.
long PeakMemoryKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// LINES and COLUMNS from the environment are not the window's size: the program sizes
// itself by the terminal, and they cost it nothing.
TEST_F(WindowSizeEndToEnd, LinesAndColumnsFromTheEnvironmentAreNotTheSize) {
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  StartOptions options;
  options.environment = {{"LINES", "5000"}, {"COLUMNS", "5000"}};
  ASSERT_NO_FATAL_FAILURE(StartProgram(false, options));
  ASSERT_TRUE(WaitForBareDesktop());
  EXPECT_TRUE(session_.Capture().HasRun(1, 3, "P", 4, 7));
  const std::optional<pid_t> pid = session_.ProgramPid();
  ASSERT_TRUE(pid);
  // A screen of 5000 by 5000 cells would take hundreds of MiB; the sanitizers' shadow
  // memory alone puts the program near 32 MiB, so the bound is wider there.
#if defined(__SANITIZE_ADDRESS__)
  constexpr long kBoundKb = 64 * 1024;
#else
  constexpr long kBoundKb = 32 * 1024;
#endif
  EXPECT_LT(PeakMemoryKb(*pid), kBoundKb);
}

// Sets the size of the pane's terminal itself, past what tmux allows a window (10000): the
// kernel tells the program with SIGWINCH, as a terminal emulator's resize does.
::testing::AssertionResult SetTerminalSize(TmuxSession& session, int columns, int rows) {
  const std::string tty = session.PaneFormat("#{pane_tty}");
  const int fd = ::open(tty.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return ::testing::AssertionFailure() << "cannot open " << tty;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  const int result = ::ioctl(fd, TIOCSWINSZ, &size);
  ::close(fd);
  if (result != 0) return ::testing::AssertionFailure() << "TIOCSWINSZ failed";
  return ::testing::AssertionSuccess();
}

// Resizes to huge sizes, while the size notice shows and while the screen shows, neither end
// the program nor cost more than a few megabytes; back at 80x25 it goes on.
TEST_F(WindowSizeEndToEnd, HugeWindowsCostNoMemoryAndEndNothing) {
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  ASSERT_NO_FATAL_FAILURE(session_.Start({QUILLMARK_BINARY}, board_, WindowOf(60, 20)));
  const std::optional<pid_t> pid = session_.ProgramPid();
  ASSERT_TRUE(pid);
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return s.Contains("Quillmark needs a terminal"); },
                               "the size notice"));
  const long before_kb = PeakMemoryKb(*pid);
  ASSERT_TRUE(SetTerminalSize(session_, 60, 40000));
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return s.Contains("40000 rows."); },
                               "the notice of 40000 rows"));
  ASSERT_TRUE(SetTerminalSize(session_, 65535, 65535));
  ASSERT_TRUE(SetTerminalSize(session_, 60, 20));  // tmux's own size of the pane again
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return s.Contains("20 rows."); }, "the notice of 20 rows"));
  session_.Resize(80, 25);
  ASSERT_TRUE(WaitForBareDesktop());
  ASSERT_TRUE(SetTerminalSize(session_, 30000, 40000));
  session_.Resize(81, 25);
  ASSERT_TRUE(WaitForBareDesktop());
  EXPECT_TRUE(session_.ProgramRunning());
  EXPECT_LT(PeakMemoryKb(*pid) - before_kb, 8 * 1024);
  ASSERT_NO_FATAL_FAILURE(OpenReport(kSystemReport));
}

}  // namespace
}  // namespace quillmark::e2e
