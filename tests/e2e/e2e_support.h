#pragma once
// What the end-to-end tests share: the texts and glyph runs they look for, a fixture with a
// scratch directory and a private tmux session, and for the reports a sample board written
// by the generator, the program started on it (in the board's directory, as scripts/demo
// does), the way into a report, and whole-screen checks of the destination prompt, the
// blue view box and the bare desktop.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "held_report_pipe.h"
#include "reports/report_list.h"
#include "tmux_session.h"

namespace quillmark::e2e {

inline constexpr const char* kBanner = "Quillmark Version 1.0 by Moorcall's Software";
// A line the shell prints before the program, seen again once the terminal is restored.
inline constexpr const char* kMarker = "quillmark-e2e-was-here";
// The view box's colours as the terminal shows them: white (15) on blue (9 shows as 1).
inline constexpr int kViewForeground = 15;
inline constexpr int kViewBackground = 1;
// Each view row is rewritten from column 8 for 67 cells (columns 8 to 74).
inline constexpr int kViewColumn = 8;
inline constexpr std::size_t kViewWidth = 67;

inline std::string Repeat(std::string_view glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

// Pads ASCII text with blanks to `width` cells.
inline std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A whole status line: the text centred on 80 blanks, from column (82 - length) / 2.
inline std::string StatusLine(std::string_view text) {
  const std::size_t column = (82 - text.size()) / 2;
  return Padded(std::string(column - 1, ' ') + std::string(text), 80);
}

// Runs `generate-sample-bbs DIRECTORY_ARGUMENT [--users N] [--force]` in
// `working_directory`; `over_a_board` writes over the board the directory holds.
inline ::testing::AssertionResult RunGenerator(const std::filesystem::path& working_directory,
                                               const std::string& directory_argument,
                                               std::optional<long> users = std::nullopt, bool over_a_board = false) {
  std::vector<std::string> arguments = {QUILLMARK_SAMPLE_GENERATOR, directory_argument};
  if (users) arguments.insert(arguments.end(), {"--users", std::to_string(*users)});
  if (over_a_board) arguments.push_back("--force");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return ::testing::AssertionFailure() << "fork failed";
  if (child == 0) {
    if (::chdir(working_directory.c_str()) != 0) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return ::testing::AssertionFailure() << "generate-sample-bbs " << directory_argument << " failed";
  }
  return ::testing::AssertionSuccess();
}

// One page of a view box: the heading on row 4, row 5 blank, `lines` from row 6 on; every
// other row of rows 4 to 20 blank.
struct ExpectedPage {
  std::string heading;
  std::vector<std::string> lines;  // UTF-8 glyphs; ASCII unless a test says otherwise
};

// Pads UTF-8 text to `width` cells (one code point a cell).
inline std::string PaddedGlyphs(const std::string& text, std::size_t width) {
  const std::size_t cells = SplitGlyphs(text).size();
  return cells >= width ? text : text + std::string(width - cells, ' ');
}

// The desktop's shade, 15 on 1, in `length` cells from (row, column).
inline ::testing::AssertionResult ShadeRun(const CapturedScreen& screen, int row, int column, int length) {
  return screen.HasRun(row, column, Repeat("░", length), 15, 1);
}

// The frame of the view box (columns 6 to 75, rows 3 to 22) with blanks in column 7, its
// shadow (columns 76 and 77 of rows 4 to 23, columns 8 to 77 of row 23) and the desktop
// around it, the status line showing the program banner.
inline ::testing::AssertionResult ShowsViewBoxOnDesktop(const CapturedScreen& screen) {
  const auto check = [](::testing::AssertionResult result, int row) {
    if (!result) result << " (row " << row << ")";
    return result;
  };
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  if (!(result = ShadeRun(screen, 2, 1, 80))) return check(result, 2);
  if (!(result = screen.HasRun(3, 6, "┌" + Repeat("─", 68) + "┐", kViewForeground, kViewBackground))) {
    return check(result, 3);
  }
  for (int row = 4; row <= 21; ++row) {
    if (!(result = screen.HasRun(row, 6, "│ ", kViewForeground, kViewBackground))) return check(result, row);
    if (!(result = screen.HasRun(row, 75, "│", kViewForeground, kViewBackground))) return check(result, row);
  }
  if (!(result = screen.HasRun(22, 6, "└" + Repeat("─", 68) + "┘", kViewForeground, kViewBackground))) {
    return check(result, 22);
  }
  for (int row = 3; row <= 23; ++row) {
    if (!(result = ShadeRun(screen, row, 1, row == 23 ? 7 : 5))) return check(result, row);
    if (row >= 4 && !(result = screen.HasRun(row, 76, "░░", 7, 0))) return check(result, row);
    if (!(result = ShadeRun(screen, row, row == 3 ? 76 : 78, row == 3 ? 5 : 3))) return check(result, row);
  }
  if (!(result = screen.HasRun(23, 8, Repeat("░", 68), 7, 0))) return check(result, 23);
  if (!(result = ShadeRun(screen, 24, 1, 80))) return check(result, 24);
  if (!(result = screen.HasRun(25, 1, StatusLine(kBanner), 0, 7))) return check(result, 25);
  return result;
}

// The whole view: the box on the desktop, the page's rows 4 to 20 in white on blue, and
// "<F10> - Exit" on row 21 from column 34.
inline ::testing::AssertionResult ShowsViewPage(const CapturedScreen& screen, const ExpectedPage& page) {
  ::testing::AssertionResult result = ShowsViewBoxOnDesktop(screen);
  if (!result) return result;
  for (int row = 4; row <= 20; ++row) {
    std::string text;
    if (row == 4) text = page.heading;
    const std::size_t line = static_cast<std::size_t>(row - 6);
    if (row >= 6 && line < page.lines.size()) text = page.lines[line];
    result = screen.HasRun(row, kViewColumn, PaddedGlyphs(text, kViewWidth), kViewForeground, kViewBackground);
    if (!result) return result << " (row " << row << ")";
  }
  result = screen.HasRun(21, kViewColumn, Padded(std::string(26, ' ') + "<F10> - Exit", kViewWidth), kViewForeground,
                         kViewBackground);
  if (!result) return result << " (row 21)";
  return result;
}

// The desktop as DrawDesktop leaves it: menu bar, shade, the banner on the status line.
inline ::testing::AssertionResult ShowsBareDesktop(const CapturedScreen& screen) {
  ::testing::AssertionResult result = screen.HasRun(1, 1, "  ", 0, 7);
  if (result) result = screen.HasRun(1, 3, "P", 4, 7);
  if (result) result = screen.HasRun(1, 4, "rint  E", 0, 7);
  if (result) result = screen.HasRun(1, 11, "x", 4, 7);
  if (result) result = screen.HasRun(1, 12, Padded("it", 69), 0, 7);
  for (int row = 2; result && row <= 24; ++row) {
    result = ShadeRun(screen, row, 1, 80);
    if (!result) result << " (row " << row << ")";
  }
  if (result) result = screen.HasRun(25, 1, StatusLine(kBanner), 0, 7);
  return result;
}

// The destination prompt box of rows 11 to 13, columns 18 to 62, with the report's title on
// the status line: <S>creen, <P>rinter, <F>ile, or <Q>uit: with the four letters in red.
inline ::testing::AssertionResult ShowsDestinationPrompt(const CapturedScreen& screen, std::string_view title) {
  ::testing::AssertionResult result = screen.HasRun(25, 1, StatusLine(title), 0, 7);
  if (result) result = screen.HasRun(11, 18, "┌" + Repeat("─", 43) + "┐", 0, 7);
  if (result) result = screen.HasRun(12, 18, "│ ", 0, 7);
  struct Piece {
    const char* text;
    int foreground;
  };
  static constexpr Piece kPieces[] = {{"<", 0},          {"S", 4}, {">creen, <", 0}, {"P", 4},
                                      {">rinter, <", 0}, {"F", 4}, {">ile, or <", 0}, {"Q", 4},
                                      {">uit:   │", 0}};
  int column = 20;
  for (const Piece& piece : kPieces) {
    if (!result) break;
    result = screen.HasRun(12, column, piece.text, piece.foreground, 7);
    column += static_cast<int>(SplitGlyphs(piece.text).size());
  }
  if (result) result = screen.HasRun(13, 18, "└" + Repeat("─", 43) + "┘", 0, 7);
  return result;
}

// A report reached through the menu: its hot letter and the title shown at its prompt.
struct ReportEntry {
  const char* hot_letter;
  const char* title;
};

inline constexpr ReportEntry kSystemReport{"s", "Velbox System Information"};
inline constexpr ReportEntry kNodeReport{"n", "Velbox Node Information"};
inline constexpr ReportEntry kUsersReport{"u", "Velbox Users Information"};
inline constexpr ReportEntry kConferenceReport{"m", "Velbox Message Conference Information"};
inline constexpr ReportEntry kFileAreaReport{"f", "Velbox File Area Information"};
inline constexpr ReportEntry kEventsReport{"e", "Velbox Events Information"};
inline constexpr ReportEntry kDailyLimitsReport{"d", "Velbox Daily Limits Information"};

// The pull-down menu's items from row 3 down: the report list's, then About.
inline constexpr int kFirstItemRow = 3;
inline std::vector<std::string> MenuItemWords() {
  std::vector<std::string> words;
  for (const ListedReport& listed : ListedReports()) words.emplace_back(listed.menu_word);
  words.emplace_back("About Quillmark");
  return words;
}
inline const int kItemCount = static_cast<int>(ListedReports().size()) + 1;
// About's row, which shows that the pull-down is open.
inline const int kAboutRow = kFirstItemRow + kItemCount - 1;

// Every report of the sample board with the heading on row 4 of its view's first page.
struct SampleReportView {
  const char* name;
  ReportEntry report;
  const char* first_heading;
};

inline constexpr SampleReportView kSampleReportViews[] = {
    {"System", kSystemReport, "Velbox System Configuration"},
    {"Node", kNodeReport, "Velbox Node Information"},
    {"Users", kUsersReport, "User 1 of 25: Gordon Pell"},
    {"Conferences", kConferenceReport, "Message Conference Record Number 1 of 7"},
    {"FileAreas", kFileAreaReport, "File Area Record Number 1 of 12"},
    {"Events", kEventsReport, "Event Record Number 1 of 8"},
    {"DailyLimits", kDailyLimitsReport, "Daily Limits Information"},
};

inline void PrintTo(const SampleReportView& view, std::ostream* out) { *out << view.name; }

// A scratch directory and a private tmux session; skipped where tmux is missing.
class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }

  // Polls until `check` holds for the program's screen (as the window shows it, see
  // ProgramScreenOf); on a timeout, says why the last screen failed it.
  ::testing::AssertionResult WaitForScreen(
      const std::function<::testing::AssertionResult(const CapturedScreen&)>& check, const std::string& what) {
    if (session_.WaitFor([&check](const CapturedScreen& s) { return static_cast<bool>(check(ProgramScreenOf(s))); },
                         what)) {
      return ::testing::AssertionSuccess();
    }
    const CapturedScreen last = session_.Capture();
    return ::testing::AssertionFailure() << "timed out waiting for " << what << ": "
                                         << check(ProgramScreenOf(last)).message() << "\n" << last.Dump();
  }
  // Polls until the program's screen shows `text` from (row, column).
  ::testing::AssertionResult WaitForProgramText(int row, int column, std::string_view text) {
    return WaitForScreen(
        [&](const CapturedScreen& s) {
          if (row <= s.Rows() && column <= s.Columns() &&
              s.Text(row, column, static_cast<int>(SplitGlyphs(text).size())) == text) {
            return ::testing::AssertionSuccess();
          }
          return ::testing::AssertionFailure() << "no '" << text << "' at row " << row << " column " << column;
        },
        "'" + std::string(text) + "'");
  }

  // The shell's screen is back: the alternate screen left, the cursor shown, the line that
  // the shell printed before the program (kMarker) visible again.
  void ExpectTerminalRestored() {
    EXPECT_TRUE(session_.WaitForText(1, 1, kMarker));
    EXPECT_TRUE(session_.WaitForPaneFormat("#{alternate_on}", "0"));
    EXPECT_TRUE(session_.WaitForPaneFormat("#{cursor_flag}", "1"));
    EXPECT_TRUE(session_.WaitForShellModes());
  }

  ScratchDirectory work_;
  TmuxSession session_;
};

// A session on a board made by the sample generator in the scratch directory's "board".
class ReportEndToEnd : public EndToEnd {
 protected:
  // Writes the sample board (25 users unless told).
  void MakeBoard(std::optional<long> users = std::nullopt) {
    ASSERT_TRUE(RunGenerator(work_.Path(), board_.string(), users));
  }
  // Starts the program in the board's directory and waits for the desktop; with the marker,
  // a shell line is printed first so that the restored terminal can be recognised.
  void StartProgram(bool with_marker = false, StartOptions options = {}) {
    if (with_marker) options.line_before = kMarker;
    ASSERT_NO_FATAL_FAILURE(session_.Start({QUILLMARK_BINARY}, board_, options));
    ASSERT_TRUE(WaitForProgramText(25, 19, kBanner));
  }
  void StartOnSampleBoard(bool with_marker = false) {
    ASSERT_NO_FATAL_FAILURE(MakeBoard());
    ASSERT_NO_FATAL_FAILURE(StartProgram(with_marker));
  }

  // A board of kHeldUsers users and the Users report sent to File, USERS.TXT being a pipe
  // the test holds: once the notice shows, the program is in the middle of the report and
  // waits for the test to read on from held_report_.
  static constexpr long kHeldUsers = 3000;
  void StartUsersToFileIntoAHeldPipe(bool with_marker = false, StartOptions options = {}) {
    ASSERT_NO_FATAL_FAILURE(MakeBoard(kHeldUsers));
    held_report_.emplace(board_ / "USERS.TXT");
    ASSERT_TRUE(held_report_->Valid()) << "cannot make the USERS.TXT pipe";
    ASSERT_NO_FATAL_FAILURE(StartProgram(with_marker, options));
    ASSERT_NO_FATAL_FAILURE(OpenReport(kUsersReport));
    session_.SendKeys({"f"});
    ASSERT_TRUE(session_.WaitForText(13, 28, "Press any key to continue"));
    session_.SendKeys({"Enter"});
    ASSERT_TRUE(session_.WaitForText(12, 50, "Please Wait!"));
  }
  // The printed heading of user `number` of the held board.
  static std::string HeldUserHeading(long number) {
    return "User " + std::to_string(number) + " of " + std::to_string(kHeldUsers) + ":";
  }

  // Alt+P, the report's hot letter, and the destination prompt with the report's title.
  void OpenReport(const ReportEntry& report) {
    session_.SendKeys({"M-p"});
    ASSERT_TRUE(WaitForProgramText(kAboutRow, 3, "About Quillmark"));
    session_.SendKeys({report.hot_letter});
    ASSERT_TRUE(WaitForPrompt(report.title));
  }  // The report through its prompt to the printer, past the "printer is online" box.
  void PrintReport(const ReportEntry& report) {
    ASSERT_NO_FATAL_FAILURE(OpenReport(report));
    session_.SendKeys({"p"});
    ASSERT_TRUE(session_.WaitForText(9, 6, "Please make sure that the printer is online"));
    session_.SendKeys({"Enter"});
  }


  ::testing::AssertionResult WaitForPrompt(std::string_view title) {
    return WaitForScreen([title](const CapturedScreen& s) { return ShowsDestinationPrompt(s, title); },
                         "the destination prompt");
  }
  ::testing::AssertionResult WaitForPage(const ExpectedPage& page) {
    return WaitForScreen([&page](const CapturedScreen& s) { return ShowsViewPage(s, page); },
                         "the view page headed '" + page.heading + "'");
  }
  ::testing::AssertionResult WaitForBareDesktop() {
    return WaitForScreen(ShowsBareDesktop, "the bare desktop");
  }

  std::filesystem::path board_ = work_ / "board";  // the home path and the program's directory
  std::optional<HeldReportPipe> held_report_;
};

// Whether the host has a printer port device, which the Printer choice opens before it
// would start lp.
inline bool HostHasPrinterPort() {
  std::error_code error;
  return std::filesystem::exists("/dev/lp0", error) || std::filesystem::exists("/dev/usb/lp0", error);
}

// Letters of code page 437 in a sample board's texts, as the BBS stores them: the board's
// name, and the second user's name and city. The lines the reports print them on, in
// UTF-8, follow.
inline void WriteCodePageLetters(const std::filesystem::path& board) {
  const auto put = [](const std::filesystem::path& file, std::size_t offset, const std::string& text) {
    std::fstream data(file, std::ios::binary | std::ios::in | std::ios::out);
    data.seekp(static_cast<std::streamoff>(offset));
    data.write(text.c_str(), static_cast<std::streamsize>(text.size() + 1));  // with its NUL
  };
  put(board / "SYSDAT1.DAT", 0, "\xC9\xCD M\x81hlenstra\xE1" "e BBS \xCD\xBB");
  put(board / "MWORK" / "USERS.DAT", 256 + 0, "J\x81rgen Stra\xE1" "er");
  put(board / "MWORK" / "USERS.DAT", 256 + 47, "\xDA\xC4\xBF Gr\x81nwald");
}
inline constexpr const char* kBoardNameLine = "         Board Name.............. : ╔═ Mühlenstraße BBS ═╗";
inline constexpr const char* kUserNameLine = "         Name.................... : Jürgen Straßer";
inline constexpr const char* kUserCityLine = "         City, State............. : ┌─┐ Grünwald";

}  // namespace quillmark::e2e
