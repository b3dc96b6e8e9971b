#include "host/spooler_job.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "base/runtime_fault.h"
#include "host/descriptor_sink.h"
#include "host/ending_signals.h"
#include "host/host_error.h"
#include "host/unique_fd.h"

extern char** environ;

namespace quillmark {

namespace {

std::string SpoolerName(const std::string& command) {
  const auto slash = command.rfind('/');
  return slash == std::string::npos ? command : command.substr(slash + 1);
}

// The spooler's standard error is a file in memory of this size: it never blocks the
// spooler, nor grows past it. Only the start of it is ever read.
constexpr off_t kSpoolerErrorRoom = 64 * 1024;
constexpr std::size_t kSpoolerErrorBytesRead = 200;

// The first line of what the spooler said, with every control byte a '?', since the
// text reaches the screen and standard error.
std::string FirstLineOf(std::string_view said) {
  said = said.substr(0, said.find_first_of(std::string_view("\n\0", 2)));
  while (!said.empty() && (said.back() == '\r' || said.back() == ' ' || said.back() == '\t')) said.remove_suffix(1);
  while (!said.empty() && (said.front() == ' ' || said.front() == '\t')) said.remove_prefix(1);
  std::string line(said);
  for (char& byte : line) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7F) byte = '?';
  }
  return line;
}

class SpoolerSink : public DescriptorSink {
 public:
  SpoolerSink(UniqueFd pipe_input, pid_t child, const std::string& command, UniqueFd errors)
      : DescriptorSink(std::move(pipe_input), "Printing through " + SpoolerName(command) + " failed"),
        child_(child),
        name_(SpoolerName(command)),
        process_(static_cast<int>(::syscall(SYS_pidfd_open, child, 0))),
        killed_at_signal_end_(std::in_place, child, process_.Get()),
        errors_(std::move(errors)) {}
  ~SpoolerSink() override {
    SetWatcher(nullptr);
    try {
      Close();
    } catch (const RuntimeFault&) {
    }
    Reap(true);
  }

 protected:
  void AfterClose(bool) override {
    if (child_ <= 0) return;
    if (Failed()) {
      // The report was given up: the spooler must not submit half a job, nor linger.
      Reap(true);
      return;
    }
    WaitForTheSpooler();
    int status = 0;
    if (!Reap(false, &status)) throw RuntimeFault(WriteFailedText(), "its process could not be waited for");
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    const std::string said = WhatItSaid(status);
    throw RuntimeFault(WriteFailedText(), said.empty() ? EndText(status) : said);
  }

  // A spooler that stops reading has usually ended: its end says more than the pipe does.
  std::string ReasonOfWriteError(int error) override {
    if (error != EPIPE || child_ <= 0) return ErrorText(error);
    // It closed its input on its way out, most likely: give it a moment to be done.
    if (process_.Valid()) {
      pollfd ended = {process_.Get(), POLLIN, 0};
      ::poll(&ended, 1, 200);
    }
    int status = 0;
    if (::waitpid(child_, &status, WNOHANG) != child_) return name_ + " stopped reading the report";
    finished_ = true;
    finished_status_ = status;
    const std::string said = WhatItSaid(status);
    return said.empty() ? EndText(status) + " before it took the whole report" : said;
  }

 private:
  // The first line of the spooler's standard error, for a spooler that ended with a
  // status other than 0; empty when it said nothing.
  std::string WhatItSaid(int status) const {
    if (!errors_.Valid() || !WIFEXITED(status) || WEXITSTATUS(status) == 0) return {};
    char said[kSpoolerErrorBytesRead];
    const ssize_t got = ::pread(errors_.Get(), said, sizeof said, 0);
    if (got <= 0) return {};
    return FirstLineOf(std::string_view(said, static_cast<std::size_t>(got)));
  }

  std::string EndText(int status) const {
    if (WIFSIGNALED(status)) {
      return name_ + " was ended by signal " + std::to_string(WTERMSIG(status)) + " (" + ::strsignal(WTERMSIG(status)) + ")";
    }
    return name_ + " ended with status " + std::to_string(WEXITSTATUS(status));
  }

  // Until the spooler has ended; the watcher keeps the keyboard alive, and a sysop who gives
  // up ends the spooler.
  void WaitForTheSpooler() {
    if (!process_.Valid()) return;  // an old kernel: the wait blocks
    for (;;) {
      int status = 0;
      const pid_t done = ::waitpid(child_, &status, WNOHANG);
      if (done == child_) {
        finished_status_ = status;
        finished_ = true;
        Watcher().OutputMoved();
        return;
      }
      try {
        Watcher().WaitForOutput(process_.Get(), POLLIN);
      } catch (...) {
        Reap(true);
        throw;
      }
    }
  }

  // Collects the child; `kill` ends it first. False when it could not be waited for.
  bool Reap(bool kill, int* status_out = nullptr) {
    if (child_ <= 0) return true;
    int status = 0;
    if (finished_) {
      status = finished_status_;
    } else {
      if (kill) ::kill(child_, SIGKILL);
      pid_t waited;
      do {
        waited = ::waitpid(child_, &status, 0);
      } while (waited < 0 && errno == EINTR);
      if (waited < 0) {
        child_ = -1;
        killed_at_signal_end_.reset();
        return false;
      }
    }
    child_ = -1;
    killed_at_signal_end_.reset();
    if (status_out) *status_out = status;
    return true;
  }

  pid_t child_;
  std::string name_;
  // The spooler's process descriptor: it waits for the spooler's end, and a signal that
  // ends the program kills through it, which can never reach another process.
  UniqueFd process_;
  std::optional<ChildKilledAtSignalEnd> killed_at_signal_end_;
  UniqueFd errors_;  // the spooler's standard error
  bool finished_ = false;
  int finished_status_ = 0;
};

// A file in memory for the spooler's standard error, which stops growing at
// kSpoolerErrorRoom (where the kernel cannot seal it, it just grows).
UniqueFd SpoolerErrorFile(const std::string& could_not) {
  UniqueFd errors(::memfd_create("spooler-errors", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!errors.Valid()) throw RuntimeFault(could_not, ErrorText(errno));
  if (::ftruncate(errors.Get(), kSpoolerErrorRoom) == 0) {
    ::fcntl(errors.Get(), F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL);
  }
  return errors;
}

}  // namespace

std::unique_ptr<OutputSink> StartSpoolerJob(const std::string& spooler_command,
                                            const std::vector<std::string>& arguments) {
  const std::string name = SpoolerName(spooler_command);
  const std::string could_not = "The print spooler " + name + " could not be started";
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw RuntimeFault(could_not, ErrorText(errno));
  UniqueFd read_end(ends[0]);
  UniqueFd write_end(ends[1]);
  UniqueFd errors = SpoolerErrorFile(could_not);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, read_end.Get(), STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors.Get(), STDERR_FILENO);
  // The child starts as any program started from a shell would: every signal at its
  // default action (the program ignores SIGPIPE, the terminal's job signals may be
  // ignored) and none blocked.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all_signals;
  sigset_t no_signals;
  sigfillset(&all_signals);
  sigemptyset(&no_signals);
  posix_spawnattr_setsigdefault(&attributes, &all_signals);
  posix_spawnattr_setsigmask(&attributes, &no_signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<std::string> words = {spooler_command};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argument_vector;
  for (std::string& word : words) argument_vector.push_back(word.data());
  argument_vector.push_back(nullptr);
  // A signal that ends the program between the start and the sink's registration of the
  // child would leave the spooler to submit what it got: the signals wait until then.
  struct SignalsHeld {
    explicit SignalsHeld(const sigset_t& held) { ::pthread_sigmask(SIG_BLOCK, &held, &before); }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before, nullptr); }
    sigset_t before;
  };
  std::unique_ptr<OutputSink> sink;
  int spawned = 0;
  {
    const SignalsHeld held(all_signals);
    pid_t child = -1;
    spawned = ::posix_spawnp(&child, words[0].c_str(), &actions, &attributes, argument_vector.data(), environ);
    if (spawned == 0) sink = std::make_unique<SpoolerSink>(std::move(write_end), child, spooler_command, std::move(errors));
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) throw RuntimeFault(could_not, ErrorText(spawned));
  read_end.Reset();
  return sink;
}

}  // namespace quillmark
