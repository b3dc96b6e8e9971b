#include "host/output_sink.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "base/runtime_fault.h"
#include "host/ending_signals.h"
#include "host/host_error.h"
#include "host/replacement_file.h"
#include "host/unique_fd.h"

extern char** environ;

namespace quillmark {

namespace {

// Writes to a descriptor; the report channel gathers the text into large pieces first.
// The descriptor does not block: an output that takes nothing is waited for by the
// watcher, which keeps the keyboard alive meanwhile.
class DescriptorSink : public OutputSink {
 public:
  // `shared` is a descriptor that other programs write to as well (standard output): its
  // modes are theirs too, so it is left blocking.
  DescriptorSink(UniqueFd fd, std::string write_failed, bool shared = false)
      : fd_(std::move(fd)), write_failed_(std::move(write_failed)) {
    if (!shared) ::fcntl(fd_.Get(), F_SETFL, ::fcntl(fd_.Get(), F_GETFL) | O_NONBLOCK);
  }
  ~DescriptorSink() override {
    // On the way out nobody watches any more: the output is simply waited for.
    SetWatcher(nullptr);
    try {
      Close();
    } catch (const RuntimeFault&) {
    }
  }

  void Write(std::string_view text) override {
    if (!fd_.Valid() || failed_) throw RuntimeFault(write_failed_, "the output is already closed");
    if (text.empty()) return;
    try {
      // The one place before output that may block: the screen is shown first.
      Watcher().BeforeOutput();
      while (!text.empty()) {
        const ssize_t wrote = ::write(fd_.Get(), text.data(), text.size());
        if (wrote < 0) {
          if (errno == EINTR) continue;
          if (errno == EAGAIN || errno == EWOULDBLOCK) {
            Watcher().WaitForOutput(fd_.Get(), POLLOUT);
            continue;
          }
          throw RuntimeFault(write_failed_, ReasonOfWriteError(errno));
        }
        text.remove_prefix(static_cast<std::size_t>(wrote));
        Watcher().OutputMoved();
      }
    } catch (...) {
      // What could be written has been written; nothing more is tried.
      failed_ = true;
      throw;
    }
  }

  bool IsTerminal() const override { return fd_.Valid() && ::isatty(fd_.Get()) == 1; }

  void Close() override {
    if (!fd_.Valid()) return;
    const bool closed = fd_.Reset();
    const int error = errno;
    AfterClose(closed);
    if (!closed) throw RuntimeFault(write_failed_, ErrorText(error));
  }

 protected:
  // Runs once the descriptor is closed (`closed`: without an error); `Failed()` tells
  // whether the output was given up.
  virtual void AfterClose(bool closed) { (void)closed; }
  bool Failed() const { return failed_; }
  // Why a write failed, in the host's words.
  virtual std::string ReasonOfWriteError(int error) { return ErrorText(error); }
  const std::string& WriteFailedText() const { return write_failed_; }

 private:
  UniqueFd fd_;
  std::string write_failed_;
  bool failed_ = false;
};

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

// A report file written whole: the new file takes the target's place when the sink closes;
// given up (or destroyed unclosed) it is removed, but for the File choice once something
// was written (see ReportFileEnd).
class ReplacementSink : public DescriptorSink {
 public:
  ReplacementSink(ReplacementFile file, const std::string& shown_name, ReportFileEnd end)
      : DescriptorSink(file.TakeDescriptor(), shown_name + " could not be written"), file_(std::move(file)), end_(end) {}
  ~ReplacementSink() override {
    SetWatcher(nullptr);
    Abandon();
  }

  void Write(std::string_view text) override {
    if (!text.empty() && !wrote_any_ && end_ == ReportFileEnd::kKeptHoweverItEnds) {
      file_.SetAtSignalEnd(ReplacementFile::AtSignalEnd::kPutInPlace);
    }
    wrote_any_ = wrote_any_ || !text.empty();
    DescriptorSink::Write(text);
  }

  void Abandon() override {
    removed_ = end_ == ReportFileEnd::kKeptOnlyWhenWhole || !wrote_any_;
    OutputSink::Abandon();
  }

 protected:
  void AfterClose(bool) override {
    if (!removed_) {
      file_.Commit();
      return;
    }
    const ReplacementFile given_up = std::move(file_);  // removed as it goes, now

  }

 private:
  ReplacementFile file_;
  ReportFileEnd end_;
  bool removed_ = false;
  bool wrote_any_ = false;
};

bool SharedStickyDirectory(const struct stat& directory) {
  return (directory.st_mode & S_ISVTX) && (directory.st_mode & S_IWOTH);
}

// Opens `name` in `directory_fd` for output with every check of CreateReportFile:
// `create` makes a missing file (a report file), else only an existing one is opened for
// appending (a printer). The descriptor never blocks on open: a FIFO with no reader is a
// fault instead of a hang.
UniqueFd OpenCheckedOutput(int directory_fd, const std::string& name, bool create,
                           std::span<const GuardedFile> guarded, const std::string& shown_name) {
  const std::string could_not = shown_name + (create ? " could not be created" : " could not be opened");
  const char* refusal = create ? "not overwritten" : "not written to";
  struct stat directory {};
  if (::fstat(directory_fd, &directory) != 0) throw RuntimeFault(could_not, ErrorText(errno));
  const bool shared = SharedStickyDirectory(directory);

  struct stat link {};
  const bool exists = ::fstatat(directory_fd, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0;
  const bool is_link = exists && S_ISLNK(link.st_mode);
  if (is_link && shared && link.st_uid != ::geteuid() && link.st_uid != directory.st_uid) {
    throw RuntimeFault(shown_name + " is a link owned by another user",
                       "not followed in a directory that everyone may write");
  }
  int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // A file is created only under its own name, never through a link: a link to a missing
  // file may name a board file that is yet to be made, which has no inode to check.
  if (!create) flags |= O_APPEND;
  if (create && !is_link) flags |= O_CREAT;
  // What was looked at is what gets opened: a link put there meanwhile is not followed.
  if (!is_link) flags |= O_NOFOLLOW;
  UniqueFd fd(::openat(directory_fd, name.c_str(), flags, 0666));
  if (!fd.Valid()) {
    const int error = errno;
    if (error == ENOENT && is_link && create) {
      throw RuntimeFault(shown_name + " is a link to a file that does not exist",
                         "not followed: a report file is never created through a link");
    }
    if (error == ENXIO) throw RuntimeFault(could_not, "it is a FIFO that no program is reading");
    if (error == ELOOP && !is_link) throw RuntimeFault(could_not, "it became a link while it was opened");
    throw RuntimeFault(could_not, error == ENOENT ? name + " does not exist" : ErrorText(error));
  }
  struct stat opened {};
  if (::fstat(fd.Get(), &opened) != 0) throw RuntimeFault(could_not, ErrorText(errno));
  for (const GuardedFile& file : guarded) {
    if (file.device == opened.st_dev && file.inode == opened.st_ino) {
      // Made just now by O_CREAT it could not be a board file, so nothing was changed.
      throw RuntimeFault(shown_name + " is " + file.description, refusal);
    }
  }
  if (shared && S_ISREG(opened.st_mode) && opened.st_nlink > 1 && opened.st_uid != ::geteuid()) {
    throw RuntimeFault(shown_name + " is a hard link to another user's file",
                       std::string(create ? "not emptied" : "not written to") + " in a directory that everyone may write");
  }
  if (create && S_ISREG(opened.st_mode) && opened.st_size != 0 && ::ftruncate(fd.Get(), 0) != 0) {
    throw RuntimeFault(could_not, ErrorText(errno));
  }
  return fd;
}

// The directory of a path, opened for looking up names in it.
UniqueFd OpenParentDirectory(const std::filesystem::path& host_path, const std::string& could_not) {
  std::filesystem::path parent = host_path.parent_path();
  if (parent.empty()) parent = ".";
  UniqueFd directory(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!directory.Valid()) {
    const int error = errno;
    throw RuntimeFault(could_not, WhyPathFailed(host_path, error));
  }
  return directory;
}

// A report file in its directory, `directory_path` naming that directory (or empty).
std::unique_ptr<OutputSink> CreateReportFileIn(int directory_fd, const std::filesystem::path& directory_path,
                                               const std::string& name, const std::string& shown,
                                               std::span<const GuardedFile> guarded, ReportFileEnd end) {
  if (CheckReportFileTarget(directory_fd, name, shown, guarded) == ReportTarget::kWrittenInto) {
    UniqueFd fd = OpenCheckedOutput(directory_fd, name, true, guarded, shown);
    return std::make_unique<DescriptorSink>(std::move(fd), shown + " could not be written");
  }
  ReplacementFile file = ReplacementFile::Create(directory_fd, directory_path, name, shown, guarded);
  return std::make_unique<ReplacementSink>(std::move(file), shown, end);
}

}  // namespace

void OutputSink::Abandon() {
  try {
    Close();
  } catch (const RuntimeFault&) {
    // Given up already: a fault of the closing adds nothing.
  }
}

std::unique_ptr<OutputSink> CreateReportFile(int directory_fd, const std::string& name,
                                             std::span<const GuardedFile> guarded, ReportFileEnd end) {
  return CreateReportFileIn(directory_fd, {}, name, name, guarded, end);
}

std::unique_ptr<OutputSink> CreateReportFile(const std::filesystem::path& host_path,
                                             std::span<const GuardedFile> guarded, const std::string& shown_name,
                                             ReportFileEnd end) {
  const auto [name, shown] = ReportFileNameOf(host_path, shown_name);
  const UniqueFd directory = OpenParentDirectory(host_path, shown + " could not be created");
  std::filesystem::path parent = host_path.parent_path();
  if (parent.empty()) parent = ".";
  return CreateReportFileIn(directory.Get(), parent, name, shown, guarded, end);
}

std::unique_ptr<OutputSink> OpenExistingForAppend(const std::filesystem::path& host_path, const std::string& shown_name,
                                                  std::span<const GuardedFile> guarded) {
  const UniqueFd directory = OpenParentDirectory(host_path, shown_name + " could not be opened");
  UniqueFd fd = OpenCheckedOutput(directory.Get(), host_path.filename().string(), false, guarded, shown_name);
  return std::make_unique<DescriptorSink>(std::move(fd), shown_name + " could not be written");
}

std::unique_ptr<OutputSink> OpenStandardOutput() {
  UniqueFd fd(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
  if (!fd.Valid()) throw RuntimeFault("Standard output could not be written", ErrorText(errno));
  return std::make_unique<DescriptorSink>(std::move(fd), "Standard output could not be written", true);
}

namespace {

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
