#include "terminal/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace quillmark {

namespace {

// Signal handlers can reach only static storage: this is the one place that holds state
// outside the program-state object, written before the handlers are installed.
struct HandlerState {
  int tty_fd = -1;
  int wake_fd = -1;
  termios shell_modes{};
  termios program_modes{};
  char leave[256]{};
  std::size_t leave_length = 0;
  char enter[256]{};
  std::size_t enter_length = 0;
};
HandlerState handler_state;

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t wrote = ::write(fd, bytes, length);
    if (wrote <= 0) return;
    bytes += wrote;
    length -= static_cast<std::size_t>(wrote);
  }
}

void LeaveFullScreen() {
  WriteAll(handler_state.tty_fd, handler_state.leave, handler_state.leave_length);
  ::tcsetattr(handler_state.tty_fd, TCSADRAIN, &handler_state.shell_modes);
}

void EnterFullScreen() {
  ::tcsetattr(handler_state.tty_fd, TCSADRAIN, &handler_state.program_modes);
  WriteAll(handler_state.tty_fd, handler_state.enter, handler_state.enter_length);
}

void Wake(char reason) {
  if (handler_state.wake_fd >= 0) {
    [[maybe_unused]] const ssize_t ignored = ::write(handler_state.wake_fd, &reason, 1);
  }
}

void OnEndingSignal(int signal_number) {
  LeaveFullScreen();
  ::_exit(128 + signal_number);
}

void OnWindowChange(int) { Wake('W'); }

void OnContinue(int) {
  EnterFullScreen();
  Wake('R');
}

void SetHandler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal_number, &action, nullptr);
}

void OnStop(int) {
  LeaveFullScreen();
  // Stop for real with the default action; the continue handler re-enters.
  SetHandler(SIGTSTP, SIG_DFL);
  sigset_t stop_signal;
  sigemptyset(&stop_signal);
  sigaddset(&stop_signal, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop_signal, nullptr);
  ::raise(SIGTSTP);
  SetHandler(SIGTSTP, OnStop);
}

void CopyBounded(const std::string& from, char (&to)[256], std::size_t& length) {
  length = std::min(from.size(), sizeof to);
  std::memcpy(to, from.data(), length);
}

}  // namespace

void InstallSignalHandlers(const TerminalModes& modes, int wake_fd) {
  handler_state.tty_fd = modes.tty_fd;
  handler_state.wake_fd = wake_fd;
  handler_state.shell_modes = modes.shell_modes;
  handler_state.program_modes = modes.program_modes;
  CopyBounded(modes.leave_sequence, handler_state.leave, handler_state.leave_length);
  CopyBounded(modes.enter_sequence, handler_state.enter, handler_state.enter_length);
  for (int signal_number : kEndingSignals) SetHandler(signal_number, OnEndingSignal);
  SetHandler(SIGWINCH, OnWindowChange);
  SetHandler(SIGCONT, OnContinue);
  SetHandler(SIGTSTP, OnStop);
}

void RemoveSignalHandlers() {
  for (int signal_number : kEndingSignals) SetHandler(signal_number, SIG_DFL);
  SetHandler(SIGWINCH, SIG_DFL);
  SetHandler(SIGCONT, SIG_DFL);
  SetHandler(SIGTSTP, SIG_DFL);
  handler_state.wake_fd = -1;
}

}  // namespace quillmark
