// The shell seen through a real terminal: the desktop, the menus, the About box, the ways
// out, start-up without a usable configuration, a terminal that is too small.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>

#include "e2e_support.h"
#include "table_case.h"

namespace quillmark::e2e {
namespace {

// The pull-down items' words, top to bottom; the first letter is the hot letter.
const std::vector<std::string> kItemWords = MenuItemWords();

// The item rows whose bar column shows the green highlight.
std::vector<int> HighlightedRows(const CapturedScreen& screen) {
  std::vector<int> rows;
  for (int row = kFirstItemRow; row <= kAboutRow; ++row) {
    if (screen.At(row, 2).DosBackground() == 2) rows.push_back(row);
  }
  return rows;
}

bool OnlyHighlighted(const CapturedScreen& screen, int row) { return HighlightedRows(screen) == std::vector<int>{row}; }

// Item n (from 1) drawn highlighted: a blank and the item text, 21 cells of black on green.
::testing::AssertionResult ItemHighlighted(const CapturedScreen& screen, int n) {
  const int row = kFirstItemRow + n - 1;
  return screen.HasRun(row, 2, " " + Padded(kItemWords[static_cast<std::size_t>(n - 1)], 20), 0, 2);
}

// Item n in its normal look: the hot letter red on grey, the rest black on grey.
::testing::AssertionResult ItemNormal(const CapturedScreen& screen, int n) {
  const int row = kFirstItemRow + n - 1;
  const std::string word = kItemWords[static_cast<std::size_t>(n - 1)];
  if (screen.At(row, 2).glyph != " " || screen.At(row, 2).DosBackground() != 7) {
    return ::testing::AssertionFailure() << "bar column of row " << row << " is not a grey blank\n" << screen.Dump();
  }
  const ::testing::AssertionResult letter = screen.HasRun(row, 3, word.substr(0, 1), 4, 7);
  if (!letter) return letter;
  return screen.HasRun(row, 4, Padded(word.substr(1), 19), 0, 7);
}

::testing::AssertionResult ShadeRows(const CapturedScreen& screen, int first_row, int last_row) {
  for (int row = first_row; row <= last_row; ++row) {
    const ::testing::AssertionResult shaded = screen.HasRun(row, 1, Repeat("░", 80), 15, 1);
    if (!shaded) return shaded;
  }
  return ::testing::AssertionSuccess();
}

// The program in the scratch directory, whose QUILMARK.CFG names it as the home.
class ShellEndToEnd : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    if (IsSkipped()) return;
    WriteBytes(work_ / "QUILMARK.CFG", work_.Path().string() + "\r\nLPT1\r\n");
  }

  void StartProgram(const StartOptions& options = {}) {
    ASSERT_NO_FATAL_FAILURE(session_.Start({QUILLMARK_BINARY}, work_.Path(), options));
  }
  void StartWithMarker() {
    StartOptions options;
    options.line_before = kMarker;
    StartProgram(options);
  }

  ::testing::AssertionResult WaitForDesktop() { return session_.WaitForText(25, 19, kBanner); }
  ::testing::AssertionResult WaitForHighlight(int n) {
    const int row = kFirstItemRow + n - 1;
    return session_.WaitFor([row](const CapturedScreen& s) { return OnlyHighlighted(ProgramScreenOf(s), row); },
                            "the highlight on item " + std::to_string(n));
  }
  ::testing::AssertionResult WaitForMenuClosed() {
    return session_.WaitFor([](const CapturedScreen& s) { return s.Text(3, 1, 3) == "░░░"; }, "the menu to close");
  }
  void OpenMenu() {
    session_.SendKeys({"M-p"});
    ASSERT_TRUE(WaitForHighlight(1));
  }

};

TEST_F(ShellEndToEnd, DesktopShowsShadeMenuBarAndBanner) {
  StartProgram();
  ASSERT_TRUE(WaitForDesktop());
  const CapturedScreen screen = session_.Capture();
  EXPECT_TRUE(screen.HasRun(1, 1, "  ", 0, 7));
  EXPECT_TRUE(screen.HasRun(1, 3, "P", 4, 7));
  EXPECT_TRUE(screen.HasRun(1, 4, "rint  E", 0, 7));
  EXPECT_TRUE(screen.HasRun(1, 11, "x", 4, 7));
  EXPECT_TRUE(screen.HasRun(1, 12, Padded("it", 69), 0, 7));
  EXPECT_TRUE(ShadeRows(screen, 2, 24));
  EXPECT_TRUE(screen.HasRun(25, 1, std::string(18, ' ') + kBanner + std::string(18, ' '), 0, 7));
  EXPECT_EQ(session_.PaneFormat("#{cursor_flag}"), "0");
}

TEST_F(ShellEndToEnd, AltPOpensThePullDownMenu) {
  StartProgram();
  ASSERT_TRUE(WaitForDesktop());
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  const CapturedScreen screen = session_.Capture();
  // The frame in columns 1 to 23, from row 2 to the row below About, opening into the
  // "Print" heading like a tab.
  EXPECT_TRUE(screen.HasRun(1, 2, "│", 0, 7));
  EXPECT_TRUE(screen.HasRun(1, 3, "P", 4, 7));
  EXPECT_TRUE(screen.HasRun(1, 4, "rint│", 0, 7));
  EXPECT_TRUE(screen.HasRun(2, 1, "┌┴─────┴" + Repeat("─", 14) + "┐", 0, 7));
  for (int row = kFirstItemRow; row <= kAboutRow; ++row) {
    EXPECT_TRUE(screen.HasRun(row, 1, "│", 0, 7));
    EXPECT_TRUE(screen.HasRun(row, 23, "│", 0, 7));
  }
  EXPECT_TRUE(screen.HasRun(kAboutRow + 1, 1, "└" + Repeat("─", 21) + "┘", 0, 7));
  EXPECT_TRUE(ItemHighlighted(screen, 1));
  for (int n = 2; n <= kItemCount; ++n) {
    // Drawn when the menu opens: the box's blank in the bar column, then the word.
    const int row = kFirstItemRow + n - 1;
    const std::string word = kItemWords[static_cast<std::size_t>(n - 1)];
    EXPECT_TRUE(screen.HasRun(row, 2, " ", 0, 7));
    EXPECT_TRUE(screen.HasRun(row, 3, word.substr(0, 1), 4, 7));
    EXPECT_TRUE(screen.HasRun(row, 4, Padded(word.substr(1), 19), 0, 7));
  }
  // The shadow: grey on black over the shade, right of the frame and below it.
  for (int row = 3; row <= kAboutRow + 2; ++row) EXPECT_TRUE(screen.HasRun(row, 24, "░░", 7, 0));
  EXPECT_TRUE(screen.HasRun(kAboutRow + 2, 1, "░░", 15, 1));
  EXPECT_TRUE(screen.HasRun(kAboutRow + 2, 3, Repeat("░", 23), 7, 0));
  EXPECT_TRUE(screen.HasRun(12, 26, "░", 15, 1));
}

// xterm's default Alt (eight-bit input, no Esc prefix) sends Alt+P as U+00F0 and Alt+X as
// U+00F8 in UTF-8.
TEST_F(ShellEndToEnd, XtermDefaultAltOpensTheMenuAndLeaves) {
  StartProgram();
  ASSERT_TRUE(WaitForDesktop());
  session_.SendBytes("\xC3\xB0");
  ASSERT_TRUE(WaitForHighlight(1));
  session_.SendEscapeAlone();
  ASSERT_TRUE(WaitForMenuClosed());
  session_.SendBytes("\xC3\xB8");
  EXPECT_EQ(session_.WaitForExit(), 0);
}

TEST_F(ShellEndToEnd, ArrowsHomeAndEndMoveTheHighlightWithWrapAround) {
  StartProgram();
  ASSERT_TRUE(WaitForDesktop());
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  // The keys, as tmux key names or else as exact bytes; the item then highlighted. Taken in
  // turn, each from where the one before left the highlight.
  const quillmark::testing::Case<std::tuple<std::vector<std::string>, std::string>, int> steps[] = {
      {{{"Down"}, ""}, 2, "Down"},
      {{{"Down"}, ""}, 3, "Down"},
      {{{"Up"}, ""}, 2, "Up"},
      {{std::vector<std::string>{}, "\x1b[F"}, kItemCount, "xterm End ESC[F"},
      {{{"Down"}, ""}, 1, "Down from the last item"},
      {{{"Up"}, ""}, kItemCount, "Up from the first item"},
      {{std::vector<std::string>{}, "\x1b[H"}, 1, "xterm Home ESC[H"},
      {{{"End"}, ""}, kItemCount, "tmux End"},
      {{{"Up"}, ""}, kItemCount - 1, "Up"},
      {{{"Home"}, ""}, 1, "tmux Home"},
      {{std::vector<std::string>{}, "\x1bOB"}, 2, "application-mode Down ESC O B"},
  };
  int previous = 1;
  for (const auto& step : steps) {
    SCOPED_TRACE(quillmark::testing::DescribeCase(step));
    const auto& [key_names, bytes] = step.input;
    const int highlighted = step.expected;
    if (bytes.empty()) {
      session_.SendKeys(key_names);
    } else {
      session_.SendBytes(bytes);
    }
    ASSERT_TRUE(WaitForHighlight(highlighted));
    const CapturedScreen screen = session_.Capture();
    EXPECT_TRUE(ItemHighlighted(screen, highlighted));
    if (previous != highlighted) {
      EXPECT_TRUE(ItemNormal(screen, previous));
    }
    previous = highlighted;
  }
}

TEST_F(ShellEndToEnd, EscClosesTheMenuAndAltPOpensItAgainOnSystem) {
  StartProgram();
  ASSERT_TRUE(WaitForDesktop());
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  session_.SendKeys({"Down"});
  ASSERT_TRUE(WaitForHighlight(2));
  session_.SendEscapeAlone();
  ASSERT_TRUE(WaitForMenuClosed());
  const CapturedScreen screen = session_.Capture();
  EXPECT_TRUE(ShadeRows(screen, 2, 24));
  EXPECT_TRUE(screen.HasRun(1, 1, "  ", 0, 7));  // the tab joiners are gone with the box
  EXPECT_TRUE(screen.HasRun(1, 8, " ", 0, 7));
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
}

// With the program's own Esc delay (ESCDELAY unset): Esc alone still closes the menu once
// the delay has passed, and Esc then a letter typed a moment later is Alt+letter.
TEST_F(ShellEndToEnd, DefaultEscDelayKeepsEscAloneAndJoinsAKeyTypedAfterIt) {
  StartOptions options;
  options.escape_delay_ms.reset();
  StartProgram(options);
  ASSERT_TRUE(WaitForDesktop());
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  session_.SendKeys({"Escape"});
  ASSERT_TRUE(WaitForMenuClosed());
  session_.SendKeys({"Escape"});
  std::this_thread::sleep_for(200ms);
  session_.SendKeys({"x"});
  EXPECT_EQ(session_.WaitForExit(), 0);
}

TEST_F(ShellEndToEnd, EscZeroIsF10AndNotEscFollowedByZero) {
  StartProgram();
  ASSERT_TRUE(WaitForDesktop());
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  session_.SendKeys({"Down"});
  ASSERT_TRUE(WaitForHighlight(2));
  // F10 inside the menu moves nothing; Esc would have closed it and 0 done nothing.
  session_.SendBytes("\x1b" "0");
  session_.SendKeys({"F10"});
  session_.SendKeys({"Down"});
  ASSERT_TRUE(WaitForHighlight(3));
  EXPECT_TRUE(ItemNormal(session_.Capture(), 2));
}

TEST_F(ShellEndToEnd, AboutBoxShowsItsLinesAndAnyKeyClosesIt) {
  StartProgram();
  ASSERT_TRUE(WaitForDesktop());
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  session_.SendKeys({"a"});
  ASSERT_TRUE(session_.WaitForText(9, 19, kBanner));
  const CapturedScreen screen = session_.Capture();
  EXPECT_TRUE(screen.HasRun(8, 12, "┌" + Repeat("─", 56) + "┐", 0, 7));
  EXPECT_TRUE(screen.HasRun(17, 12, "└" + Repeat("─", 56) + "┘", 0, 7));
  EXPECT_TRUE(screen.HasRun(9, 19, kBanner, 0, 7));
  EXPECT_TRUE(screen.HasRun(10, 18, "Moorcall Software Velbox Report/Print Utility", 0, 7));
  EXPECT_TRUE(screen.HasRun(14, 38, "╔════╗", 0, 7));
  EXPECT_TRUE(screen.HasRun(15, 38, "║ ", 0, 7));
  EXPECT_TRUE(screen.HasRun(15, 40, "O", 4, 7));
  EXPECT_TRUE(screen.HasRun(15, 41, "k ║", 0, 7));
  EXPECT_TRUE(screen.HasRun(16, 38, "╚════╝", 0, 7));
  EXPECT_TRUE(screen.HasRun(25, 19, kBanner, 0, 7));
  EXPECT_TRUE(screen.HasRun(18, 14, Repeat("░", 58), 7, 0));  // the shadow row below the frame
  EXPECT_TRUE(ShadeRows(screen, 2, 7));  // the menu is gone: the desktop was repainted

  session_.SendKeys({"z"});
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return ShadeRows(s, 2, 24); }, "the bare desktop"));
}

TEST_F(ShellEndToEnd, AltXExitsWithStatusZeroAndRestoresTheTerminal) {
  StartWithMarker();
  ASSERT_TRUE(WaitForDesktop());
  EXPECT_EQ(session_.PaneFormat("#{alternate_on}"), "1");
  session_.SendKeys({"M-x"});
  EXPECT_EQ(session_.WaitForExit(), 0);
  ExpectTerminalRestored();
}

// Terminals with 8 colours or none: the menu highlight and the hot letters still stand out
// of the other items, in colour where there is colour and in video attributes where not.
struct TerminalTypeCase {
  const char* name;
  const char* term;  // nullptr: the test terminal, without the capabilities dropped
  bool colours;
  std::vector<std::string> environment_pairs = {};  // name, value, name, value...
  std::vector<std::string> dropped = {};
};

void PrintTo(const TerminalTypeCase& c, std::ostream* out) { *out << c.name; }

class ShellTerminalTypeEndToEnd : public ShellEndToEnd, public ::testing::WithParamInterface<TerminalTypeCase> {};

// Everything of a cell's look but its glyph.
auto LookOf(const ScreenCell& cell) {
  return std::make_tuple(cell.foreground, cell.background, cell.bold, cell.blink, cell.reverse, cell.underline);
}

TEST_P(ShellTerminalTypeEndToEnd, MenuHighlightAndHotLettersStandOut) {
  StartOptions options;
  if (GetParam().term) options.environment = {{"TERM", GetParam().term}};
  const std::vector<std::string>& pairs = GetParam().environment_pairs;
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) options.environment.emplace_back(pairs[i], pairs[i + 1]);
  options.dropped_capabilities = GetParam().dropped;
  StartProgram(options);
  ASSERT_TRUE(WaitForDesktop());
  session_.SendKeys({"M-p"});
  ASSERT_TRUE(session_.WaitForText(kAboutRow, 3, "About Quillmark"));
  const CapturedScreen screen = session_.Capture();
  const ScreenCell& highlighted = screen.At(3, 3);  // the S of System under the highlight
  const ScreenCell& hot_letter = screen.At(4, 3);   // the N of Node
  const ScreenCell& item_text = screen.At(4, 4);    // the o of Node
  EXPECT_NE(LookOf(highlighted), LookOf(item_text));
  EXPECT_NE(LookOf(highlighted), LookOf(hot_letter));
  EXPECT_NE(LookOf(hot_letter), LookOf(item_text));
  if (GetParam().colours) {
    EXPECT_EQ(highlighted.DosAttribute(), 0x20);
    EXPECT_EQ(hot_letter.DosAttribute(), 0x74);
    EXPECT_EQ(item_text.DosAttribute(), 0x70);
  } else {
    // The menu in reverse video, the highlight a plain bar in it, the hot letter underlined.
    EXPECT_TRUE(item_text.reverse);
    EXPECT_FALSE(item_text.underline);
    EXPECT_FALSE(highlighted.reverse);
    EXPECT_FALSE(highlighted.underline);
    EXPECT_TRUE(hot_letter.reverse);
    EXPECT_TRUE(hot_letter.underline);
  }
  session_.SendKeys({"Down"});
  ASSERT_TRUE(session_.WaitFor([&](const CapturedScreen& s) { return LookOf(s.At(4, 4)) == LookOf(highlighted); },
                               "the highlight on Node"));
  EXPECT_EQ(LookOf(session_.Capture().At(3, 4)), LookOf(item_text));
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, ShellTerminalTypeEndToEnd,
                         ::testing::Values(TerminalTypeCase{"vt100", "vt100", false},
                                           TerminalTypeCase{"vt220", "vt220", false},
                                           TerminalTypeCase{"linux", "linux", true},
                                           TerminalTypeCase{"xterm", "xterm", true},
                                           // no-color.org: set and not empty means no colour.
                                           TerminalTypeCase{"NoColor", nullptr, false, {"NO_COLOR", "1"}},
                                           TerminalTypeCase{"EmptyNoColor", nullptr, true, {"NO_COLOR", ""}},
                                           TerminalTypeCase{"NoColorOnLinux", "linux", false, {"NO_COLOR", "yes"}},
                                           TerminalTypeCase{"EntryWithoutColours", nullptr, false, {},
                                                            {"colors", "pairs", "setaf", "setab", "setf", "setb", "op"}},
                                           TerminalTypeCase{"EntryWithoutXenl", nullptr, true, {}, {"xenl"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A locale whose character set is not UTF-8 is kept: the desktop's shade and the menu's
// frame come through the terminal's line-drawing set, every other cell is ASCII (a glyph
// without an ASCII or line-drawing form shows as '?'), and eight-bit Alt works.
TEST_F(ShellEndToEnd, NonUtf8LocaleDrawsWithTheLineDrawingSet) {
  StartOptions options;
  options.environment = {{"TERM", "linux"}, {"LC_ALL", "C"}, {"LANG", "C"}};
  StartProgram(options);
  ASSERT_TRUE(WaitForDesktop());
  session_.SendBytes("\xF0");  // Alt+P as xterm's eight-bit input sends it in this locale
  ASSERT_TRUE(session_.WaitForText(kAboutRow, 3, "About Quillmark"));
  const CapturedScreen screen = session_.Capture();
  EXPECT_TRUE(screen.HasRun(2, 1, "┌┴─────┴" + Repeat("─", 14) + "┐", 0, 7));
  EXPECT_TRUE(screen.HasRun(3, 1, "│", 0, 7));
  EXPECT_TRUE(screen.HasRun(kAboutRow + 1, 1, "└" + Repeat("─", 21) + "┘", 0, 7));
  // The shade below the menu's shadow, its bright white shown bold with the 8 colours of
  // this terminal.
  EXPECT_TRUE(screen.HasRun(kAboutRow + 3, 1, Repeat("▒", 80), 7, 1));
  EXPECT_TRUE(screen.At(kAboutRow + 3, 1).bold);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const ScreenCell& cell = screen.At(row, column);
      const bool ascii = cell.glyph.size() == 1 && static_cast<unsigned char>(cell.glyph[0]) < 0x80;
      EXPECT_TRUE(cell.line_drawing || (ascii && !cell.line_drawing))
          << "row " << row << " column " << column << " shows '" << cell.glyph << "' outside the line-drawing set";
      if (cell.line_drawing) {
        EXPECT_NE(cell.glyph.size(), 1u) << "row " << row << " column " << column;
      }
    }
  }
  session_.SendEscapeAlone();
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return s.Text(3, 1, 3) == "▒▒▒"; }, "the menu to close"));
  session_.SendBytes("\xF8");  // Alt+X
  EXPECT_EQ(session_.WaitForExit(), 0);
}

// Terminals that scroll when their last cell is written (automatic margins without xterm's
// pending wrap) and terminals without automatic margins: the whole desktop, the status line
// to its last cell, and a view page show as on any other.
class ShellMarginsEndToEnd : public ShellEndToEnd,
                             public ::testing::WithParamInterface<std::pair<const char*, std::vector<std::string>>> {};

TEST_P(ShellMarginsEndToEnd, WholeScreenWithoutAScroll) {
  StartOptions options;
  options.dropped_capabilities = GetParam().second;
  StartProgram(options);
  ASSERT_TRUE(WaitForDesktop());
  EXPECT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return ShowsBareDesktop(s); }, "the whole desktop"));
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  session_.SendKeys({"a"});
  ASSERT_TRUE(session_.WaitForText(9, 19, kBanner));
  session_.SendKeys({"x"});
  EXPECT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return ShowsBareDesktop(s); }, "the desktop again"));
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, ShellMarginsEndToEnd,
    ::testing::Values(std::make_pair("WithoutXenlMarginsOff", std::vector<std::string>{"xenl"}),
                      std::make_pair("WithoutXenlInsertMode", std::vector<std::string>{"xenl", "rmam", "smam"}),
                      std::make_pair("WithoutXenlInsertBlank",
                                     std::vector<std::string>{"xenl", "rmam", "smam", "smir", "rmir"}),
                      std::make_pair("WithoutAutomaticMargins", std::vector<std::string>{"am", "xenl"})),
    [](const auto& info) { return std::string(info.param.first); });

// The ways out that do not go through the menu: each ends the program at once, the
// terminal restored, with the status of the signal; a crash signal (SIGSEGV, SIGABRT) ends
// it by that signal's own default action.
struct SignalCase {
  const char* name;
  int signal_number;
  bool typed;  // sent as Ctrl+C from the keyboard rather than by kill()
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class ShellSignalEndToEnd : public ShellEndToEnd, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(ShellSignalEndToEnd, EndsAtOnceWithTheTerminalRestored) {
  StartWithMarker();
  ASSERT_TRUE(WaitForDesktop());
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  if (GetParam().typed) {
    session_.SendKeys({"C-c"});
  } else {
    const std::optional<pid_t> pid = session_.ProgramPid();
    ASSERT_TRUE(pid);
    ASSERT_EQ(::kill(*pid, GetParam().signal_number), 0);
  }
  EXPECT_EQ(session_.WaitForExit(), 128 + GetParam().signal_number);
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(Signals, ShellSignalEndToEnd,
                         ::testing::Values(SignalCase{"Term", SIGTERM, false}, SignalCase{"Hangup", SIGHUP, false},
                                           SignalCase{"CtrlC", SIGINT, true}, SignalCase{"Segv", SIGSEGV, false},
                                           SignalCase{"Abort", SIGABRT, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A terminal whose strings ask for padding (vt100's sgr0 ends in "$<2>"): the signal that
// ends the program restores the terminal without writing the padding marks as text.
TEST_F(ShellEndToEnd, SignalOnATerminalWithPaddingWritesNoPaddingMarks) {
  StartOptions options;
  options.environment = {{"TERM", "vt100"}};
  StartProgram(options);
  ASSERT_TRUE(WaitForDesktop());
  const std::optional<pid_t> pid = session_.ProgramPid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(::kill(*pid, SIGTERM), 0);
  EXPECT_EQ(session_.WaitForExit(), 128 + SIGTERM);
  EXPECT_TRUE(session_.WaitForPaneFormat("#{cursor_flag}", "1"));
  EXPECT_FALSE(session_.Capture().Contains("$<")) << session_.Capture().Dump();
}

TEST_F(ShellEndToEnd, EndOfTerminalInputEndsTheProgram) {
  StartProgram();
  ASSERT_TRUE(WaitForDesktop());
  ASSERT_TRUE(session_.ProgramPid());
  session_.ClosePane();
  const auto give_up = std::chrono::steady_clock::now() + kDefaultDeadline;
  while (session_.ProgramRunning() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_FALSE(session_.ProgramRunning()) << "the program is still running after its terminal went away";
  EXPECT_EQ(session_.WaitForExit(), 1);
}

TEST_F(ShellEndToEnd, CtrlZLeavesTheFullScreenAndContinueRepaintsIt) {
  StartWithMarker();
  ASSERT_TRUE(WaitForDesktop());
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  session_.SendKeys({"C-z"});
  ExpectTerminalRestored();
  const std::optional<pid_t> pid = session_.ProgramPid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(::kill(*pid, SIGCONT), 0);  // what the shell's fg does, after giving back the terminal
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return OnlyHighlighted(s, kFirstItemRow); },
                               "the menu repainted"));
  EXPECT_TRUE(ItemHighlighted(session_.Capture(), 1));
  EXPECT_TRUE(ShadeRows(session_.Capture(), kAboutRow + 3, 24));
  session_.SendKeys({"Down"});
  ASSERT_TRUE(WaitForHighlight(2));
}

// QUILMARK.CFG that cannot be read in full: the program still starts into a working menu,
// and tells the user once on the work area.
struct ConfigurationCase {
  const char* name;
  bool present;
  std::string content;
  std::string headline;  // on row 20 of the notice, in red
  std::string reason;    // on row 22
};

void PrintTo(const ConfigurationCase& c, std::ostream* out) { *out << c.name; }

class ShellConfigurationEndToEnd : public ShellEndToEnd, public ::testing::WithParamInterface<ConfigurationCase> {};

TEST_P(ShellConfigurationEndToEnd, StartsIntoAWorkingMenuWithTheNotice) {
  std::filesystem::remove(work_ / "QUILMARK.CFG");
  if (GetParam().present) WriteBytes(work_ / "QUILMARK.CFG", GetParam().content);
  StartProgram();
  ASSERT_TRUE(WaitForDesktop());
  const ConfigurationCase& c = GetParam();
  ASSERT_TRUE(session_.WaitFor(
      [&c](const CapturedScreen& s) {
        return s.RowText(20).find(c.headline) != std::string::npos && s.RowText(22).find(c.reason) != std::string::npos;
      },
      "the configuration notice"));
  const CapturedScreen notice = session_.Capture();
  EXPECT_TRUE(ShadeRows(notice, 2, 18));
  // The box keeps its frame whole, and the headline is red.
  EXPECT_TRUE(notice.HasRun(19, 6, "┌" + Repeat("─", 68) + "┐", 0, 7));
  EXPECT_TRUE(notice.HasRun(20, (82 - static_cast<int>(c.headline.size())) / 2, c.headline, 4, 7));
  EXPECT_TRUE(notice.HasRun(21, 6, "│", 0, 7));
  EXPECT_TRUE(notice.HasRun(21, 75, "│", 0, 7));
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  session_.SendEscapeAlone();
  ASSERT_TRUE(WaitForMenuClosed());
  // Back at the top of the main loop the notice is not shown again.
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return ShadeRows(s, 2, 24); }, "the bare desktop"));
}

INSTANTIATE_TEST_SUITE_P(Configurations, ShellConfigurationEndToEnd,
                         ::testing::Values(ConfigurationCase{"Missing", false, "", "QUILMARK.CFG could not be read",
                                                             "QUILMARK.CFG does not exist"},
                                           ConfigurationCase{"Empty", true, "", "QUILMARK.CFG is empty",
                                                             "line 1 names the BBS home directory"},
                                           ConfigurationCase{"OneLine", true, "C:\\BBS\r\n",
                                                             "QUILMARK.CFG has no printer line",
                                                             "line 2 names the printer port, such as LPT1"},
                                           // A NUL would cut the path short at the host and name another file.
                                           ConfigurationCase{"NulInTheHomePath", true,
                                                             std::string("C:\\BBS\0\\MWORK\r\nLPT1\r\n", 21),
                                                             "QUILMARK.CFG could not be used", "line 1 holds a NUL byte"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The full-screen program reads the configuration --config names, as the batch commands do.
TEST_F(ShellEndToEnd, ConfigOptionNamesTheFileTheDesktopReads) {
  std::filesystem::remove(work_ / "QUILMARK.CFG");
  WriteBytes(work_ / "boards" / "EMPTY.CFG", "");
  ASSERT_NO_FATAL_FAILURE(
      session_.Start({QUILLMARK_BINARY, "--config", "boards/EMPTY.CFG", "--home", work_.Path().string()}, work_.Path()));
  ASSERT_TRUE(WaitForDesktop());
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return s.RowText(20).find("QUILMARK.CFG is empty") != std::string::npos; },
                               "the notice of the empty file"));
  session_.SendKeys({"M-x"});
  EXPECT_EQ(session_.WaitForExit(), 0);
}

TEST_F(ShellEndToEnd, SmallTerminalShowsANoticeUntilItIsLargeEnough) {
  StartOptions options;
  options.columns = 70;
  options.rows = 20;
  StartProgram(options);
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return s.Contains("Quillmark needs a terminal"); },
                               "the size notice"));
  EXPECT_FALSE(session_.Capture().Contains("░"));
  session_.Resize(80, 25);
  ASSERT_TRUE(WaitForDesktop());
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return ShadeRows(s, 2, 24); }, "the whole desktop"));
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
}

// The rows of the size notice, trimmed and joined: its words as one text.
std::string NoticeWords(const CapturedScreen& screen) {
  std::string words;
  for (int row = 1; row <= screen.Rows(); ++row) {
    std::string text = screen.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) continue;
    if (!words.empty()) words += ' ';
    words += text;
  }
  return words;
}

constexpr const char* kNoticeEnd = "or press Alt+X to leave.";

// One row short of the fewest: the notice says what is needed and how to leave, in grey on
// black, and Alt+X leaves as at the menu bar.
TEST_F(ShellEndToEnd, EightyByTwentyThreeShowsAReadableNoticeAndAltXLeaves) {
  StartOptions options;
  options.rows = 23;
  options.line_before = kMarker;
  StartProgram(options);
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return s.Contains(kNoticeEnd); }, "the size notice"));
  const CapturedScreen screen = session_.Capture();
  EXPECT_EQ(NoticeWords(screen),
            "Quillmark needs a terminal of at least 80 columns and 24 rows; this one has 80 columns and 23 rows. "
            "Make the window larger to go on where you were, or press Alt+X to leave.");
  EXPECT_TRUE(screen.HasRun(1, 1, "Quillmark needs", 7, 0));
  session_.SendKeys({"M-x"});
  EXPECT_EQ(session_.WaitForExit(), 0);
  ExpectTerminalRestored();
}

// In a narrow terminal the notice wraps at blanks to the width there is; keys other than
// Alt+X are ignored, so growing the terminal finds the desktop as it was; Ctrl+C leaves.
TEST_F(ShellEndToEnd, NarrowTerminalWrapsTheNoticeIgnoresKeysAndCtrlCLeaves) {
  StartOptions options;
  options.columns = 30;
  options.rows = 12;
  StartProgram(options);
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return NoticeWords(s).ends_with(kNoticeEnd); },
                               "the wrapped size notice"));
  const CapturedScreen screen = session_.Capture();
  EXPECT_EQ(NoticeWords(screen),
            "Quillmark needs a terminal of at least 80 columns and 24 rows; this one has 30 columns and 12 rows. "
            "Make the window larger to go on where you were, or press Alt+X to leave.");
  EXPECT_TRUE(screen.HasRun(1, 1, "Quillmark needs a terminal of", 7, 0));
  session_.SendKeys({"M-p"});
  session_.SendKeys({"Enter"});
  session_.SendKeys({"x"});
  session_.Resize(80, 25);
  ASSERT_TRUE(WaitForDesktop());
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return ShadeRows(s, 2, 24); }, "the bare desktop"));
  session_.Resize(50, 20);
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return s.Contains("Quillmark needs a terminal"); },
                               "the size notice again"));
  session_.SendKeys({"C-c"});
  EXPECT_EQ(session_.WaitForExit(), 128 + SIGINT);
  // tmux reflows the shell's screen on each resize, so only the modes are checked here.
  EXPECT_TRUE(session_.WaitForPaneFormat("#{alternate_on}", "0"));
  EXPECT_TRUE(session_.WaitForPaneFormat("#{cursor_flag}", "1"));
}

TEST_F(ShellEndToEnd, ShrinkingAndRegrowingTheTerminalRepaintsTheOpenMenu) {
  StartProgram();
  ASSERT_TRUE(WaitForDesktop());
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  session_.SendKeys({"End"});
  ASSERT_TRUE(WaitForHighlight(kItemCount));
  const CapturedScreen before = session_.Capture();
  session_.Resize(60, 20);
  ASSERT_TRUE(session_.WaitFor([](const CapturedScreen& s) { return s.Contains("Quillmark needs a terminal"); },
                               "the size notice"));
  session_.Resize(100, 30);
  ASSERT_TRUE(session_.WaitFor(
      [&before](const CapturedScreen& s) {
        return !s.Contains("Quillmark needs a terminal") && ProgramScreenOf(s).ShowsTheSameDosScreenAs(before);
      },
      "the same screen as before the resize, centred"));
  session_.SendKeys({"Up"});
  ASSERT_TRUE(WaitForHighlight(kItemCount - 1));
}

// A TERM that curses does not know, or one for a terminal that cannot place the cursor, is
// refused in one line that names it, with the status of no terminal; the terminal is left
// in the modes it had.
class ShellRefusedTerminalEndToEnd : public ShellEndToEnd, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShellRefusedTerminalEndToEnd, SaysWhichTermAndLeavesTheModesAlone) {
  StartOptions options;
  options.environment = {{"TERM", GetParam()}};
  StartProgram(options);
  EXPECT_EQ(session_.WaitForExit(), 2);
  const std::string said = "quillmark: the terminal type \"" + GetParam() + "\" (TERM) is unknown or cannot place";
  EXPECT_TRUE(session_.WaitFor([&](const CapturedScreen& s) { return (s.RowText(1) + s.RowText(2)).starts_with(said); },
                               "the refusal"));
  EXPECT_EQ(session_.PaneFormat("#{alternate_on}"), "0");
  EXPECT_TRUE(session_.WaitForShellModes());
}

INSTANTIATE_TEST_SUITE_P(Terms, ShellRefusedTerminalEndToEnd, ::testing::Values("dumb", "no-such-terminal"),
                         [](const auto& info) { return info.param == "dumb" ? std::string("Dumb") : "Unknown"; });

// No descriptor the program holds at the menu (the terminal, its copies for curses, the
// self-pipe) is inherited by a program it starts, such as the print spooler.
TEST_F(ShellEndToEnd, EveryDescriptorOfTheTerminalIsCloseOnExec) {
  StartProgram();
  ASSERT_TRUE(WaitForDesktop());
  const std::optional<pid_t> pid = session_.ProgramPid();
  ASSERT_TRUE(pid);
  const std::filesystem::path process = "/proc/" + std::to_string(*pid);
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(process / "fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    if (fd <= 2) continue;
    std::ifstream info(process / "fdinfo" / std::to_string(fd));
    std::string field;
    std::string flags;
    while (info >> field && field != "flags:") {
    }
    info >> flags;
    constexpr unsigned long kCloseOnExec = 02000000;
    EXPECT_NE(std::stoul(flags, nullptr, 8) & kCloseOnExec, 0u)
        << "descriptor " << fd << " (" << std::filesystem::read_symlink(entry.path()) << ") flags " << flags;
    ++checked;
  }
  EXPECT_GE(checked, 3);  // the terminal, and the two ends of the self-pipe at least
}

// Started without a terminal, the program says so in one line and exits non-zero.
TEST(ProgramWithoutTerminal, SaysSoInOneLineAndFails) {
  int error_pipe[2];
  ASSERT_EQ(::pipe(error_pipe), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setsid();  // a new session has no controlling terminal
    ::dup2(error_pipe[1], 2);
    ::close(error_pipe[0]);
    ::execl(QUILLMARK_BINARY, QUILLMARK_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(error_pipe[1]);
  std::string said;
  char buffer[256];
  ssize_t got;
  while ((got = ::read(error_pipe[0], buffer, sizeof buffer)) > 0) said.append(buffer, static_cast<std::size_t>(got));
  ::close(error_pipe[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("terminal"), std::string::npos) << said;
}

}  // namespace
}  // namespace quillmark::e2e
