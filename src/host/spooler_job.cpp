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
#include <cstdlib>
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

// The spooler's command line and start, made ready before the report so that a missing
// /dev/null or a full table of files is seen early; started only on the whole report.
class SpoolerStart {
 public:
  SpoolerStart(const std::string& command, const std::vector<std::string>& arguments) : words_{command} {
    words_.insert(words_.end(), arguments.begin(), arguments.end());
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    // The child starts as any program started from a shell would: every signal at its
    // default action (the program ignores SIGPIPE, the terminal's job signals may be
    // ignored) and none blocked.
    sigset_t all_signals;
    sigset_t no_signals;
    sigfillset(&all_signals);
    sigemptyset(&no_signals);
    posix_spawnattr_setsigdefault(&attributes_, &all_signals);
    posix_spawnattr_setsigmask(&attributes_, &no_signals);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpoolerStart() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpoolerStart(const SpoolerStart&) = delete;
  SpoolerStart& operator=(const SpoolerStart&) = delete;

  // Starts the spooler reading `input` from its start, its standard error into `errors`;
  // 0 or the error number of the start.
  int Start(int input, int errors, pid_t& child) {
    ::lseek(input, 0, SEEK_SET);
    posix_spawn_file_actions_adddup2(&actions_, input, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions_, errors, STDERR_FILENO);
    std::vector<char*> argument_vector;
    for (std::string& word : words_) argument_vector.push_back(word.data());
    argument_vector.push_back(nullptr);
    return ::posix_spawnp(&child, words_[0].c_str(), &actions_, &attributes_, argument_vector.data(), environ);
  }

 private:
  std::vector<std::string> words_;
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// The report is spooled whole into an unnamed file first, and the spooler started on it only
// once the report has ended: a program that dies before, by any signal, submits nothing.
class SpoolerSink : public DescriptorSink {
 public:
  SpoolerSink(UniqueFd spool, UniqueFd job, const std::string& command, const std::vector<std::string>& arguments,
              UniqueFd errors)
      : DescriptorSink(std::move(spool), "Printing through " + SpoolerName(command) + " failed"),
        job_(std::move(job)),
        name_(SpoolerName(command)),
        start_(command, arguments),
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
  void AfterClose(bool closed) override {
    // A report given up after a failed write is no job at all.
    if (Failed() || !closed) return;
    StartTheSpooler();
    WaitForTheSpooler();
    int status = 0;
    if (!Reap(false, &status)) throw RuntimeFault(WriteFailedText(), "its process could not be waited for");
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    const std::string said = WhatItSaid(status);
    throw RuntimeFault(WriteFailedText(), said.empty() ? EndText(status) : said);
  }

 private:
  // A signal that ends the program between the start and the registration of the child
  // would leave the spooler running: the signals wait until then.
  void StartTheSpooler() {
    sigset_t all_signals;
    sigfillset(&all_signals);
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &all_signals, &before);
    pid_t child = -1;
    const int spawned = start_.Start(job_.Get(), errors_.Get(), child);
    if (spawned == 0) {
      child_ = child;
      process_ = UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
      killed_at_signal_end_.emplace(child, process_.Get());
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    job_.Reset();
    if (spawned != 0) throw RuntimeFault("The print spooler " + name_ + " could not be started", ErrorText(spawned));
  }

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

  UniqueFd job_;  // the spooled report, read by the spooler from its start
  std::string name_;
  SpoolerStart start_;
  pid_t child_ = -1;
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

// The unnamed file the report is spooled into, in $TMPDIR or /tmp: where the filesystem
// makes no unnamed files, a private named one removed at once.
UniqueFd SpoolFile(const std::string& could_not) {
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string directory = tmpdir && tmpdir[0] == '/' ? tmpdir : "/tmp";
  UniqueFd spool(::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (spool.Valid()) return spool;
  std::string name = directory + "/.quillmark-print-XXXXXX";
  spool = UniqueFd(::mkostemp(name.data(), O_CLOEXEC));
  if (!spool.Valid()) throw RuntimeFault(could_not, ErrorText(errno));
  ::unlink(name.c_str());
  return spool;
}

}  // namespace

std::unique_ptr<OutputSink> StartSpoolerJob(const std::string& spooler_command,
                                            const std::vector<std::string>& arguments) {
  const std::string could_not = "The print spooler " + SpoolerName(spooler_command) + " could not be started";
  UniqueFd spool = SpoolFile(could_not);
  UniqueFd job(::fcntl(spool.Get(), F_DUPFD_CLOEXEC, 0));
  if (!job.Valid()) throw RuntimeFault(could_not, ErrorText(errno));
  return std::make_unique<SpoolerSink>(std::move(spool), std::move(job), spooler_command, arguments,
                                       SpoolerErrorFile(could_not));
}

}  // namespace quillmark
