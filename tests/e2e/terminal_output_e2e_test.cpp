// A report whose output is a terminal gets the board's bytes as glyphs, never as control
// bytes: a user who calls himself ESC ] 0 ; PWNED BEL ESC [ 2 J neither retitles nor clears
// the sysop's terminal, whether the report goes to standard output, to a file name that is
// the terminal, or to a printer line that names it. Exports to the terminal likewise. The
// glyphs are in the terminal's character set: UTF-8 in a UTF-8 locale, and outside one
// ASCII only, as UTF-8 bytes would be C1 controls to an eight-bit terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "program_run.h"
#include "table_case.h"

namespace quillmark::e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kHostileName[] = "\x1b]0;PWNED\x07\x1b[2J";
// The same bytes as their code page 437 glyphs: ESC is ←, BEL is •; in ASCII each is '?'.
constexpr char kHostileGlyphs[] = "\xE2\x86\x90]0;PWNED\xE2\x80\xA2\xE2\x86\x90[2J";
constexpr char kHostileAscii[] = "?]0;PWNED??[2J";

struct TerminalCase {
  const char* name;
  std::vector<std::string> arguments;  // after the program
  bool printer_is_the_terminal;        // line 2 of QUILMARK.CFG names /dev/tty
};

void PrintTo(const TerminalCase& c, std::ostream* out) { *out << c.name; }

class TerminalOutput : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalOutput, GetsGlyphsAndNoControlBytes) {
  const TerminalCase& c = GetParam();
  ScratchDirectory work;
  const fs::path board = work / "board";
  ASSERT_TRUE(RunGenerator(work.Path(), board.string()));
  {
    std::fstream users(board / "MWORK" / "USERS.DAT", std::ios::binary | std::ios::in | std::ios::out);
    users.write(kHostileName, sizeof kHostileName);  // user 1's name, its NUL included
  }
  if (c.printer_is_the_terminal) {
    std::ofstream(board / "QUILMARK.CFG", std::ios::binary) << board.string() << "\r\n/dev/tty\r\n";
  }
  std::vector<std::string> command = {QUILLMARK_BINARY};
  command.insert(command.end(), c.arguments.begin(), c.arguments.end());
  // The locale; the name as the terminal gets it.
  const testing::Case<std::string, std::string> locales[] = {{"C.UTF-8", kHostileGlyphs}, {"C", kHostileAscii}};
  testing::ForEachCase(locales, [&](const std::string& locale, const std::string& shown) {
    ProgramRunOptions options;
    options.working_directory = board;
    options.environment = {{"LC_ALL", locale}};
    const TerminalRun run = RunOnPseudoTerminal(command, options);
    EXPECT_EQ(run.status, 0) << run.written;
    EXPECT_NE(run.written.find(shown), std::string::npos) << run.written.substr(0, 600);
    EXPECT_EQ(run.written.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.written.find('\x07'), std::string::npos);
    if (locale == "C") {
      const auto eight_bit = std::find_if(run.written.begin(), run.written.end(), [](char c) { return c & 0x80; });
      EXPECT_EQ(eight_bit, run.written.end()) << "a byte of 0x80 or more outside a UTF-8 locale";
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, TerminalOutput,
    ::testing::Values(TerminalCase{"StandardOutput", {"report", "users", "--output", "-"}, false},
                      TerminalCase{"TheTerminalByName", {"report", "users", "--output", "/dev/tty"}, false},
                      TerminalCase{"PrinterLineNamingTheTerminal", {"report", "users", "--printer"}, true},
                      TerminalCase{"ExportToStandardOutput", {"export", "users", "--format", "csv"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A name that holds a form feed and a line end reaches the terminal as their glyphs: the
// report's pages and lines are its own, one form feed a user.
TEST(TerminalOutputControls, AValuesLineEndsAndFormFeedsAreGlyphs) {
  ScratchDirectory work;
  const fs::path board = work / "board";
  ASSERT_TRUE(RunGenerator(work.Path(), board.string(), 3));
  constexpr char kName[] = "Ann\f\r\nBob";
  {
    std::fstream users(board / "MWORK" / "USERS.DAT", std::ios::binary | std::ios::in | std::ios::out);
    users.write(kName, sizeof kName);
  }
  std::ofstream(board / "QUILMARK.CFG", std::ios::binary) << board.string() << "\r\n/dev/tty\r\n";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"report", "users", "--output", "-"}, std::vector<std::string>{"report", "users", "--printer"}}) {
    std::vector<std::string> command = {QUILLMARK_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ProgramRunOptions options;
    options.working_directory = board;
    options.environment = {{"LC_ALL", "C.UTF-8"}};
    const TerminalRun run = RunOnPseudoTerminal(command, options);
    EXPECT_EQ(run.status, 0) << arguments.back();
    EXPECT_NE(run.written.find("Ann\xE2\x99\x80\xE2\x99\xAA\xE2\x97\x99" "Bob"), std::string::npos)
        << arguments.back() << ": " << run.written.substr(0, 600);
    EXPECT_EQ(std::count(run.written.begin(), run.written.end(), '\f'), 3) << arguments.back();
  }
}

// A usage error shows what was typed with its control bytes written out.
TEST(TerminalOutputControls, AUsageErrorShowsTheArgumentEscaped) {
  const ProgramRun run = RunWithoutTerminal({QUILLMARK_BINARY, "report", kHostileName});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("unknown report '\\x1B]0;PWNED\\x07\\x1B[2J'"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
}

// A long export to the terminal (held for longer than the progress line's first second)
// gets no progress line in the middle of its text.
TEST(TerminalOutputProgress, NoProgressLineAmidTextOnTheSameTerminal) {
  ScratchDirectory work;
  const fs::path board = work / "board";
  ASSERT_TRUE(RunGenerator(work.Path(), board.string(), 3000));
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"export", "users", "--format", "csv"},
        std::vector<std::string>{"report", "users", "--output", "-"}}) {
    std::vector<std::string> command = {QUILLMARK_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ProgramRunOptions options;
    options.working_directory = board;
    options.hold_terminal = std::chrono::milliseconds(1500);
    const TerminalRun run = RunOnPseudoTerminal(command, options);
    EXPECT_EQ(run.status, 0) << arguments[0];
    EXPECT_NE(run.written.find("3000"), std::string::npos) << arguments[0];
    EXPECT_EQ(run.written.find("USERS.DAT: "), std::string::npos) << arguments[0];
  }
}

}  // namespace
}  // namespace quillmark::e2e
