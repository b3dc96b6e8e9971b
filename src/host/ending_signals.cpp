#include "host/ending_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace quillmark {

namespace {

// Signal handlers can reach only static storage: what they must undo is registered here
// by the objects that make it, and unregistered as those objects go.
struct EndingState {
  std::atomic<pid_t> child{-1};
  std::atomic<int> child_fd{-1};
  // 0: no report file waits; 1: put it in place; 2: remove it.
  std::atomic<int> replacement{0};
  int replacement_directory = -1;
  int replacement_file = -1;
  mode_t replacement_mode = 0600;
  char unnamed_file_path[64]{};  // /proc/self/fd/N of an unnamed one, else empty
  char temporary_name[256]{};
  char target_name[256]{};
  std::atomic<int> line_fd{-1};
  std::atomic<std::size_t> line_length{0};
  std::atomic<int> output_writes{0};  // under way in the writer threads
  std::atomic<bool> ending{false};
};
EndingState ending_state;

constexpr int kClassicEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,
    SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSYS,
};

void BlankTheLine() {
  const int fd = ending_state.line_fd.load();
  // The exchange takes the length, so a second run of the ending actions does not blank the line
  // again.
  std::size_t left = ending_state.line_length.exchange(0);
  if (fd < 0 || left == 0) return;
  static constexpr char kBlanks[] = "                                                                ";
  WriteAllFromHandler(fd, "\r", 1);
  while (left > 0) {
    // sizeof counts the closing NUL, which must not reach the terminal, hence the minus one.
    const std::size_t piece = left < sizeof kBlanks - 1 ? left : sizeof kBlanks - 1;
    WriteAllFromHandler(fd, kBlanks, piece);
    left -= piece;
  }
  WriteAllFromHandler(fd, "\r", 1);
}

void KillTheChild() {
  const int fd = ending_state.child_fd.load();
  if (fd >= 0) {
    ::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);
    return;
  }
  const pid_t pid = ending_state.child.load();
  if (pid > 0) ::kill(pid, SIGKILL);
}

// A block's write takes a fraction of a second; one that hangs (a filesystem that stopped
// answering) is waited for no longer than this.
constexpr int kMostMillisecondsForAWrite = 2000;

// Each side says what it does before it looks at the other's (all sequentially consistent):
// either the writer sees the end and does not write, or the end sees the write and waits.
void StopTheOutputWrites() {
  ending_state.ending.store(true);
  for (int waited = 0; ending_state.output_writes.load() > 0 && waited < kMostMillisecondsForAWrite; ++waited) {
    const timespec a_millisecond = {0, 1000 * 1000};
    ::nanosleep(&a_millisecond, nullptr);
  }
}

void SettleTheReplacement() {
  const int what = ending_state.replacement.exchange(0);
  const int directory = ending_state.replacement_directory;
  const bool unnamed = ending_state.unnamed_file_path[0] != '\0';
  if (what == 1) {
    ::fchmod(ending_state.replacement_file, ending_state.replacement_mode);
    if (unnamed) ::linkat(AT_FDCWD, ending_state.unnamed_file_path, directory, ending_state.temporary_name, AT_SYMLINK_FOLLOW);
    ::renameat(directory, ending_state.temporary_name, directory, ending_state.target_name);
  }
  if (what == 2 && !unnamed) ::unlinkat(directory, ending_state.temporary_name, 0);
}

bool CopyName(const std::string& name, char (&to)[256]) {
  // The closing NUL needs a place too: 255 bytes fit, 256 do not.
  if (name.size() >= sizeof to) return false;
  std::memcpy(to, name.c_str(), name.size() + 1);
  return true;
}

// The ending actions, then the signal's own default action: the run ends as the signal
// would have ended it (a core dump included, where the system keeps them).
void EndAfterTheEndingActions(int signal_number) {
  RunEndingActions();
  SetSignalHandler(signal_number, SIG_DFL, SA_ONSTACK);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  ::raise(signal_number);
}

}  // namespace

void SetSignalHandler(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(signal_number, &action, nullptr);
}

void WriteAllFromHandler(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t wrote = ::write(fd, bytes, length);
    // A result of 0 stops the loop as well, since repeating a write that makes no progress could
    // go on forever. A short write continues with the remaining bytes.
    if (wrote <= 0) return;
    bytes += wrote;
    length -= static_cast<std::size_t>(wrote);
  }
}

const std::vector<int>& SignalsThatEndTheProgram() {
  static const std::vector<int> signals = [] {
    std::vector<int> all(std::begin(kClassicEndingSignals), std::end(kClassicEndingSignals));
    // The C library may settle the real-time range at run time, so these signals are added here
    // and not in the constexpr list.
    for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time) all.push_back(real_time);
    return all;
  }();
  return signals;
}

void RunEndingActions() {
  KillTheChild();
  StopTheOutputWrites();
  SettleTheReplacement();
  BlankTheLine();
}

bool BeginOutputWrite() {
  ending_state.output_writes.fetch_add(1);
  if (!ending_state.ending.load()) return true;
  EndOutputWrite();
  return false;
}

void EndOutputWrite() { ending_state.output_writes.fetch_sub(1); }

ChildKilledAtSignalEnd::ChildKilledAtSignalEnd(pid_t pid, int process_fd) {
  // The pidfd is stored before the pid, so a handler that finds the pid finds the pidfd too, when
  // there is one.
  ending_state.child_fd.store(process_fd);
  ending_state.child.store(pid);
}

ChildKilledAtSignalEnd::~ChildKilledAtSignalEnd() {
  // Cleared in the reverse order: were the pidfd dropped first, a handler could fall back to the
  // number of a child already reaped.
  ending_state.child.store(-1);
  ending_state.child_fd.store(-1);
}

void RegisterReplacementAtSignalEnd(const ReplacementAtSignalEnd& replacement) {
  ending_state.replacement.store(0);
  if (!CopyName(replacement.temporary, ending_state.temporary_name) ||
      !CopyName(replacement.target, ending_state.target_name)) {
    return;
  }
  ending_state.unnamed_file_path[0] = '\0';
  if (replacement.unnamed) {
    std::snprintf(ending_state.unnamed_file_path, sizeof ending_state.unnamed_file_path, "/proc/self/fd/%d",
                  replacement.file_fd);
  }
  ending_state.replacement_directory = replacement.directory_fd;
  ending_state.replacement_file = replacement.file_fd;
  ending_state.replacement_mode = replacement.mode;
  ending_state.replacement.store(replacement.put_in_place ? 1 : 2);
}

void ForgetReplacementAtSignalEnd() { ending_state.replacement.store(0); }

void RegisterLineToBlank(int fd) {
  // The length is zeroed before the descriptor changes, so an old length is not blanked on the new
  // terminal.
  ending_state.line_length.store(0);
  ending_state.line_fd.store(fd);
}

void SetLineToBlankLength(std::size_t length) { ending_state.line_length.store(length); }

void ForgetLineToBlank() {
  ending_state.line_fd.store(-1);
  ending_state.line_length.store(0);
}

BatchSignalEnding::BatchSignalEnding() : ending_stack_(std::make_unique<char[]>(kSignalStackSize)) {
  // A crash from a stack overflow still kills the spooler: its handler has a stack of its own.
  stack_t ending_stack{};
  ending_stack.ss_sp = ending_stack_.get();
  ending_stack.ss_size = kSignalStackSize;
  ::sigaltstack(&ending_stack, &previous_stack_);
  for (const int signal_number : SignalsThatEndTheProgram()) {
    struct sigaction action {};
    if (::sigaction(signal_number, nullptr, &action) != 0) continue;
    previous_actions_.emplace_back(signal_number, action);
    if (action.sa_handler == SIG_IGN) continue;
    SetSignalHandler(signal_number, EndAfterTheEndingActions, SA_ONSTACK);
  }
}

BatchSignalEnding::~BatchSignalEnding() {
  for (const auto& [signal_number, action] : previous_actions_) ::sigaction(signal_number, &action, nullptr);
  // The handlers' stack is given up only once no handler can run on it.
  ::sigaltstack(&previous_stack_, nullptr);
}

void BatchSignalEnding::EndOn(int signal_number) {
  SetSignalHandler(signal_number, EndAfterTheEndingActions, SA_ONSTACK);
}

}  // namespace quillmark
