#pragma once
// One private tmux server running one program in a pane of exactly the size asked for, for
// end-to-end tests of the real binary: send keys, read the screen back cell by cell, wait
// for the screen or for the program's end, send it signals.
//
//   TmuxSession session;                                   // nothing runs yet
//   session.Start({kQuillmarkBinary}, work_dir);           // 80x25 by default
//   ASSERT_TRUE(session.WaitForText(25, 19, "Quillmark Version"));
//   session.SendKeys({"M-p"});                             // tmux key names
//   ASSERT_TRUE(session.WaitFor([](const CapturedScreen& s) { return s.Text(3, 3, 6) == "System"; }));
//   EXPECT_TRUE(session.Capture().HasRun(3, 2, " System", 0, 2));
//   session.SendKeys({"M-x"});
//   EXPECT_EQ(session.WaitForExit(), 0);
//
// Each session has its own server on a socket inside its own scratch directory, so tests
// can run in parallel; the destructor kills the server, kills the program if it is somehow
// still alive, and removes the scratch directory with the socket.
//
// The program sees TERM set to a copy of xterm-256color without `bce`, compiled into the
// scratch directory (TERMINFO): a capture leaves out the cells after a line's last written
// one, so a cell erased in a colour would read back as default black. The program writes
// every cell of its screen as a character and erases only in the terminal's own colours;
// without `bce` the terminal does the same, and every cell reads back with its exact
// colours. LANG is C.UTF-8. ESCDELAY is short (see
// StartOptions). PATH holds only the test's own commands (program_commands.h).
//
// The program is started through quillmark_e2e_launcher, which puts it in its own
// foreground process group (as a shell with job control does) and records its process id
// and how it ended. Closing the pane (ClosePane) therefore reaches the program as the end of
// its terminal input, not as a hangup signal.
//
// Timing: WaitFor... poll the screen every 30 ms up to a deadline (5 s unless given) and
// never sleep longer. A lone Escape followed quickly by another key reads as Alt+key; use
// SendEscapeAlone() when the next key must not join it, or wait for the Escape's effect.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "captured_screen.h"

namespace quillmark::e2e {

using namespace std::chrono_literals;
// The program runs several times slower under the sanitizers while the suite runs a test a
// core, so its waits get longer there; a test that passes waits no longer for it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr std::chrono::milliseconds kDefaultDeadline = 15s;
#else
inline constexpr std::chrono::milliseconds kDefaultDeadline = 5s;
#endif
// The Esc delay the tests give the program unless they say otherwise.
inline constexpr int kTestEscapeDelayMs = 40;

// A temporary directory removed with everything in it when the object goes.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Writes bytes to a file, making its directories.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

struct StartOptions {
  int columns = 80;
  int rows = 25;
  // The program's lone-Esc delay (ESCDELAY, in milliseconds): short, so that tests do not
  // wait on every Escape; nothing leaves ESCDELAY unset, for the program's own default.
  std::optional<int> escape_delay_ms = kTestEscapeDelayMs;
  // The program's whole PATH (see program_commands.h); empty: an empty directory of the
  // session's own.
  std::filesystem::path commands;
  // Extra environment for the program, on top of TERM, TERMINFO, LANG and ESCDELAY; a
  // TERM here replaces the test terminal (the system's entry of that name is used). PATH
  // is not among them: it is `commands`.
  std::vector<std::pair<std::string, std::string>> environment;
  // Capabilities left out of the test terminal's entry besides `bce` (terminfo names: "xenl",
  // "colors"...), for a terminal that lacks them.
  std::vector<std::string> dropped_capabilities;
  // When not empty, a shell prints this line in the pane before the program starts: after
  // the program leaves the alternate screen, the line shows again.
  std::string line_before;
};

class TmuxSession {
 public:
  // True when a tmux binary can be run; tests GTEST_SKIP without it.
  static bool TmuxAvailable();

  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Starts the server and runs `program_and_arguments` (an absolute program path first) in
  // `working_directory`. Fails the test (fatally for the caller: check HasFatalFailure or use
  // ASSERT_NO_FATAL_FAILURE) when tmux cannot start.
  void Start(const std::vector<std::string>& program_and_arguments,
             const std::filesystem::path& working_directory, const StartOptions& options = {});

  // Sends tmux key names, each as one `send-keys` argument: "M-p" (Alt+P), "Down", "Home",
  // "F10", "Enter", "Escape", "a", "C-c". tmux sends Home/End as ESC[1~ / ESC[4~.
  void SendKeys(const std::vector<std::string>& key_names);
  // Sends text literally (send-keys -l).
  void SendText(std::string_view text);
  // Sends exact bytes in one write (send-keys -H), e.g. "\x1b[H" for xterm's Home.
  void SendBytes(std::string_view bytes);
  // Pastes exact bytes of any length into the pane, as a terminal's paste does (without
  // bracketed-paste marks, line feeds kept).
  void PasteBytes(std::string_view bytes);
  // Sends Escape and waits long enough that the program reads it as the Esc key alone.
  void SendEscapeAlone();

  // The pane as it looks now.
  CapturedScreen Capture();
  // Polls until `predicate` holds for a capture; the failure message shows `what` and the
  // last screen.
  ::testing::AssertionResult WaitFor(const std::function<bool(const CapturedScreen&)>& predicate,
                                     std::string_view what = "the expected screen",
                                     std::chrono::milliseconds deadline = kDefaultDeadline);
  // Polls until the cells from (row, column) show `text` (glyphs only).
  ::testing::AssertionResult WaitForText(int row, int column, std::string_view text,
                                         std::chrono::milliseconds deadline = kDefaultDeadline);

  // The program's process id once it runs (waits for it up to the deadline).
  std::optional<pid_t> ProgramPid(std::chrono::milliseconds deadline = kDefaultDeadline);
  // Waits for the program to end: its exit status, 128 + N when signal N ended it, or
  // nothing when it still runs at the deadline.
  std::optional<int> WaitForExit(std::chrono::milliseconds deadline = kDefaultDeadline);
  // True while the program's process exists (a zombie counts as gone).
  bool ProgramRunning();

  // Resizes the window (and so the pane and the program's terminal).
  void Resize(int columns, int rows);
  // Kills the pane: its terminal goes away, so the program's input ends.
  void ClosePane();
  // A tmux format of the pane, e.g. "#{cursor_flag}" (1 when the cursor is shown),
  // "#{alternate_on}" (1 while the alternate screen is in use), "#{cursor_x},#{cursor_y}".
  std::string PaneFormat(std::string_view format);
  // Polls until PaneFormat(format) gives `expected`.
  ::testing::AssertionResult WaitForPaneFormat(std::string_view format, std::string_view expected,
                                               std::chrono::milliseconds deadline = kDefaultDeadline);

  // Polls until the pane's terminal is in the modes a shell leaves it in (as `stty -a`
  // shows them: canonical input with echo, signals, CR to NL, flow control, output
  // processing), the modes it had before the program.
  ::testing::AssertionResult WaitForShellModes(std::chrono::milliseconds deadline = kDefaultDeadline);

  // The session's own temporary directory (free for the test's files too).
  const ScratchDirectory& Scratch() const { return scratch_; }

 private:
  struct CommandResult {
    int status = -1;
    std::string output;
  };
  CommandResult Tmux(std::vector<std::string> arguments);
  std::filesystem::path CompileTerminfo(const std::vector<std::string>& dropped);

  ScratchDirectory scratch_;
  std::filesystem::path socket_;
  std::filesystem::path pid_file_;
  std::filesystem::path status_file_;
  int rows_ = 25;
  int columns_ = 80;
  bool started_ = false;
  std::optional<pid_t> program_pid_;
};

}  // namespace quillmark::e2e
