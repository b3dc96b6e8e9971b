#include "terminal/signals.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/exit_status.h"
#include "host/ending_signals.h"

namespace quillmark {

namespace {

// Signal handlers can reach only static storage: this is the one place that holds state
// outside the program-state object, written before the handlers are installed.
struct HandlerState {
  int tty_fd = -1;
  volatile sig_atomic_t wake_fd = -1;
  termios shell_modes{};
  termios program_modes{};
  char leave[256]{};
  std::size_t leave_length = 0;
  char enter[256]{};
  std::size_t enter_length = 0;
  std::terminate_handler previous_terminate = nullptr;
};
HandlerState handler_state;

// These end the program at once with 128 and their number, as a shell's child ends; the
// rest of the signals that end the program end it by themselves once the terminal is back.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kJobSignals[] = {SIGWINCH, SIGCONT, SIGTSTP};

bool IsEndingSignal(int signal_number) {
  return std::find(std::begin(kEndingSignals), std::end(kEndingSignals), signal_number) != std::end(kEndingSignals);
}

void LeaveFullScreen() {
  WriteAllFromHandler(handler_state.tty_fd, handler_state.leave, handler_state.leave_length);
  ::tcsetattr(handler_state.tty_fd, TCSADRAIN, &handler_state.shell_modes);
}

void EnterFullScreen() {
  ::tcsetattr(handler_state.tty_fd, TCSADRAIN, &handler_state.program_modes);
  WriteAllFromHandler(handler_state.tty_fd, handler_state.enter, handler_state.enter_length);
}

void Wake(char reason) {
  const int fd = handler_state.wake_fd;
  if (fd >= 0) {
    [[maybe_unused]] const ssize_t ignored = ::write(fd, &reason, 1);
  }
}

void OnEndingSignal(int signal_number) {
  RunEndingActions();
  LeaveFullScreen();
  ::_exit(kExitSignalBase + signal_number);
}

// The terminal back, then the signal's own default action: the process ends by the signal
// (with a core dump where the system keeps them). The signal is blocked while its handler
// runs, so the raised one is taken as the handler returns; a fault would come back anyway
// when the faulting instruction runs again.
void OnOtherEndingSignal(int signal_number) {
  RunEndingActions();
  LeaveFullScreen();
  SetSignalHandler(signal_number, SIG_DFL, 0);
  ::raise(signal_number);
}

// An exception that nothing caught: the terminal back, then the usual report of it and
// the abort (whose SIGABRT finds the terminal already restored).
[[noreturn]] void OnTerminate() {
  LeaveFullScreen();
  if (handler_state.previous_terminate != nullptr) handler_state.previous_terminate();
  std::abort();
}

void OnWindowChange(int) { Wake('W'); }

void OnContinue(int) {
  EnterFullScreen();
  Wake('R');
}

void OnStop(int) {
  LeaveFullScreen();
  // Stop for real with the default action; the continue handler re-enters.
  SetSignalHandler(SIGTSTP, SIG_DFL, SA_RESTART);
  sigset_t stop_signal;
  sigemptyset(&stop_signal);
  sigaddset(&stop_signal, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop_signal, nullptr);
  ::raise(SIGTSTP);
  SetSignalHandler(SIGTSTP, OnStop, SA_RESTART);
}

void CopyBounded(const std::string& from, char (&to)[256], std::size_t& length) {
  length = std::min(from.size(), sizeof to);
  std::memcpy(to, from.data(), length);
}

}  // namespace

SignalHandlers::SignalHandlers() {
  const auto keep = [this](int signal_number) {
    struct sigaction action {};
    if (::sigaction(signal_number, nullptr, &action) == 0) previous_actions_.emplace_back(signal_number, action);
  };
  for (const int signal_number : SignalsThatEndTheProgram()) keep(signal_number);
  for (const int signal_number : kJobSignals) keep(signal_number);
  ::sigaltstack(nullptr, &previous_stack_);
}

SignalHandlers::~SignalHandlers() {
  if (!installed_) return;
  for (const auto& [signal_number, action] : previous_actions_) ::sigaction(signal_number, &action, nullptr);
  std::set_terminate(previous_terminate_);
  // The crash stack is given up only once no handler can run on it.
  ::sigaltstack(&previous_stack_, nullptr);
}

void SignalHandlers::Install(const TerminalModes& modes, int wake_fd) {
  handler_state.tty_fd = modes.tty_fd;
  handler_state.shell_modes = modes.shell_modes;
  handler_state.program_modes = modes.program_modes;
  CopyBounded(modes.leave_sequence, handler_state.leave, handler_state.leave_length);
  CopyBounded(modes.enter_sequence, handler_state.enter, handler_state.enter_length);
  handler_state.wake_fd = wake_fd;
  installed_ = true;

  // Not filled: its pages cost the start nothing until a handler runs on them.
  crash_stack_ = std::make_unique_for_overwrite<char[]>(kSignalStackSize);
  stack_t crash_stack{};
  crash_stack.ss_sp = crash_stack_.get();
  crash_stack.ss_size = kSignalStackSize;
  ::sigaltstack(&crash_stack, nullptr);

  const auto was_ignored = [this](int signal_number) {
    return std::any_of(previous_actions_.begin(), previous_actions_.end(), [signal_number](const auto& kept) {
      return kept.first == signal_number && kept.second.sa_handler == SIG_IGN;
    });
  };
  for (const int signal_number : SignalsThatEndTheProgram()) {
    if (IsEndingSignal(signal_number)) {
      SetSignalHandler(signal_number, OnEndingSignal, SA_RESTART);
    } else if (!was_ignored(signal_number)) {
      // Ignored ones stay ignored: SIGPIPE and SIGXFSZ make failed writes instead.
      SetSignalHandler(signal_number, OnOtherEndingSignal, SA_ONSTACK);
    }
  }
  SetSignalHandler(SIGWINCH, OnWindowChange, SA_RESTART);
  SetSignalHandler(SIGCONT, OnContinue, SA_RESTART);
  SetSignalHandler(SIGTSTP, OnStop, SA_RESTART);
  previous_terminate_ = std::set_terminate(OnTerminate);
  handler_state.previous_terminate = previous_terminate_;
}

void SignalHandlers::StopWakeups() { handler_state.wake_fd = -1; }

}  // namespace quillmark
