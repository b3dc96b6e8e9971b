#pragma once
// What must happen before a signal ends the program, whatever it is doing: a running print
// spooler is killed before its input is closed (the process's end closes that pipe, and a
// spooler that sees the end of its input submits the half report it got as a job), and the
// progress line on the terminal is blanked. The terminal's handlers and those of the batch
// runs call RunEndingActions; it and the registrations are async-signal-safe.
#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quillmark {

// Every signal whose default action ends the process: the classic ones and the real-time
// ones, in ascending order. SIGKILL and SIGSTOP, which nothing can catch, are left out.
const std::vector<int>& SignalsThatEndTheProgram();

// Kills the registered spooler, settles the registered report file, blanks the registered
// line. Async-signal-safe.
void RunEndingActions();

// The writes of the threads that write regular-file outputs (host/block_writer.h): the
// ending actions wait for one under way to end before they settle the report file, and no
// write begins after them, so a report file put in place ends where a write of whole pages
// ended, as when the main thread wrote it. BeginOutputWrite says false once the program
// ends. Async-signal-safe.
bool BeginOutputWrite();
void EndOutputWrite();

// The size of the alternate stack that signal handlers run on, so that they run even when a
// crash came from a stack overflow.
constexpr std::size_t kSignalStackSize = 64 * 1024;

// Writes all of `bytes` or gives up at the first error: what a signal handler may do.
void WriteAllFromHandler(int fd, const char* bytes, std::size_t length);

// Sets the signal's action to `handler` (or SIG_DFL, SIG_IGN) with `flags` (SA_RESTART,
// SA_ONSTACK) and no other signal blocked while it runs. Async-signal-safe, so a handler
// may put the default action back before it raises its signal again.
void SetSignalHandler(int signal_number, void (*handler)(int), int flags);

// A child that must not outlive the program when a signal ends it: killed (SIGKILL) by the
// ending actions while this object lives. `process_fd` is its pidfd (-1 where the kernel
// has none: `pid` is signalled then), which cannot reach another process once the child
// has been reaped.
class ChildKilledAtSignalEnd {
 public:
  ChildKilledAtSignalEnd(pid_t pid, int process_fd);
  ~ChildKilledAtSignalEnd();
  ChildKilledAtSignalEnd(const ChildKilledAtSignalEnd&) = delete;
  ChildKilledAtSignalEnd& operator=(const ChildKilledAtSignalEnd&) = delete;
};

// A report file written whole that is not in its place yet: the new file `file_fd`, named
// `temporary` beside `target` in `directory_fd` (or unnamed, to be linked in under that name).
// Until forgotten the ending actions put it in place with `mode` (`put_in_place`: what was
// written stays, as the File choice keeps it after a fault) or remove it (a batch run leaves
// the old file as it was; an unnamed one goes by itself). One at a time.
struct ReplacementAtSignalEnd {
  int directory_fd = -1;
  int file_fd = -1;
  bool unnamed = false;
  mode_t mode = 0600;
  const std::string& temporary;
  const std::string& target;
  bool put_in_place = false;
};
void RegisterReplacementAtSignalEnd(const ReplacementAtSignalEnd& replacement);
void ForgetReplacementAtSignalEnd();

// A line of `length` characters on the terminal `fd`, written over with blanks by the
// ending actions while registered (length 0: nothing shown).
void RegisterLineToBlank(int fd);
void SetLineToBlankLength(std::size_t length);
void ForgetLineToBlank();

// For runs without a terminal: every signal that ends the program, but the ones that
// were ignored when this was made (as under nohup), runs the ending actions and then its
// own default action, so the run still ends as the signal says. Put back on destruction.
class BatchSignalEnding {
 public:
  BatchSignalEnding();
  ~BatchSignalEnding();
  BatchSignalEnding(const BatchSignalEnding&) = delete;
  BatchSignalEnding& operator=(const BatchSignalEnding&) = delete;

  // The same for one more signal from now on, whatever it was (SIGPIPE, once output goes
  // down a pipeline).
  static void EndOn(int signal_number);

 private:
  std::vector<std::pair<int, struct sigaction>> previous_actions_;
  stack_t previous_stack_{};
  std::unique_ptr<char[]> ending_stack_;  // where the handlers run, so a stack overflow is no exception
};

}  // namespace quillmark
