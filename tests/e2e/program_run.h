#pragma once
// Runs the real binary as a plain process, for what it does outside the full-screen mode:
// the command line's texts and exit statuses, and what it leaves of the terminal.
//
//   const ProgramRun run = RunWithoutTerminal({QUILLMARK_BINARY, "--help"});
//   EXPECT_EQ(run.status, 0);
//   EXPECT_THAT(run.out, HasSubstr("QUILMARK.CFG"));
//
//   const TerminalRun on_tty = RunOnPseudoTerminal({QUILLMARK_BINARY, "--version"});
//   EXPECT_TRUE(SameTerminalModes(on_tty.modes_before, on_tty.modes_after));
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillmark::e2e {

struct ProgramRunOptions {
  std::filesystem::path working_directory;  // empty: the test's own
  std::string input;                        // the program's standard input, then its end
  // The program's whole PATH (see program_commands.h); empty: an empty directory of the run's own.
  std::filesystem::path commands;
  // Changes to the test's environment: a value sets the variable, no value removes it.
  // PATH is not among them: it is `commands`.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  std::chrono::milliseconds deadline = std::chrono::seconds(20);
  // RunOnPseudoTerminal: the terminal is not read for this long at the start, so a program
  // that writes much to it waits meanwhile (as behind a slow terminal).
  std::chrono::milliseconds hold_terminal{0};
};

struct ProgramRun {
  int status = -1;  // the exit status, 128 + N after signal N, -1 when killed at the deadline
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs the program (an absolute path first) in a session of its own, which has no
// controlling terminal, with standard output and standard error collected apart.
ProgramRun RunWithoutTerminal(const std::vector<std::string>& program_and_arguments,
                              const ProgramRunOptions& options = {});

struct TerminalRun {
  int status = -1;      // as ProgramRun::status
  std::string written;  // every byte the program wrote to the terminal (stdout and stderr)
  termios modes_before{};
  termios modes_after{};
};

// Runs the program on a pseudo-terminal of its own, which is its controlling terminal and
// its standard input, output and error; `options.input` is typed on it at the start.
// `adjust_modes`, when given, changes the terminal's modes before the program starts;
// the modes are read back then and again after the program ended.
TerminalRun RunOnPseudoTerminal(const std::vector<std::string>& program_and_arguments,
                                const ProgramRunOptions& options = {},
                                const std::function<void(termios&)>& adjust_modes = {});

// True when every flag, the speeds and the control characters are the same.
bool SameTerminalModes(const termios& a, const termios& b);

}  // namespace quillmark::e2e
