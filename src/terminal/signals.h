#pragma once
// Signal handling for the terminal: SIGTERM, SIGHUP, SIGINT and SIGQUIT restore the
// terminal and end the process at once; every other signal that would end it (the crash
// signals, an exception that escapes, SIGUSR1, SIGALRM, the real-time ones ...) restores it
// and then ends the process as the signal would have, core dump included; before either, a
// running print spooler is killed (see host/ending_signals.h); Ctrl+Z and fg leave and
// re-enter the full-screen mode; a resize or a continue wakes the key wait through a
// self-pipe. The handlers use async-signal-safe calls only, so they work whatever the
// program is doing.
#include <signal.h>
#include <termios.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quillmark {

struct TerminalModes {
  int tty_fd = -1;
  termios shell_modes{};    // as the terminal was before the program
  termios program_modes{};  // raw, no echo
  std::string leave_sequence;  // normal colours, cursor shown, keypad off, alternate screen left
  std::string enter_sequence;  // alternate screen entered, cursor hidden
};

// Made before the terminal is set up, it keeps what the process had: the dispositions of
// every signal handled here, the terminate handler and the signal stack; destroyed after
// the terminal is restored, it puts them back.
class SignalHandlers {
 public:
  SignalHandlers();
  ~SignalHandlers();
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

  // Installs the handlers. The modes are copied for the handlers' use; `wake_fd` is the
  // write end of the self-pipe, which gets 'W' for a resize and 'R' after a continue.
  void Install(const TerminalModes& modes, int wake_fd);
  // The handlers stop writing to the self-pipe (before it is closed); they stay installed,
  // and go on restoring the terminal, until the destructor.
  void StopWakeups();

 private:
  std::vector<std::pair<int, struct sigaction>> previous_actions_;
  std::terminate_handler previous_terminate_ = nullptr;
  stack_t previous_stack_{};
  // Where the crash handlers run, so that even a stack overflow gets the terminal back.
  std::unique_ptr<char[]> crash_stack_;
  bool installed_ = false;
};

}  // namespace quillmark
