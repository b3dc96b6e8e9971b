#include "host/output_sink.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/runtime_fault.h"
#include "host/unique_fd.h"

extern char** environ;

namespace quillmark {

namespace {

// Buffers writes to a descriptor; report output is large and arrives in small items.
class DescriptorSink : public OutputSink {
 public:
  explicit DescriptorSink(UniqueFd fd)
      : fd_(std::move(fd)), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}
  ~DescriptorSink() override {
    try {
      Close();
    } catch (const RuntimeFault&) {
      // Closing after a fault: what could be written has been written.
    }
  }

  void Write(std::string_view text) override {
    if (!fd_.Valid()) throw RuntimeFault("write to a closed output");
    if (text.empty()) return;  // an empty view may carry no address at all
    while (text.size() > kBufferSize - used_) {
      const std::size_t room = kBufferSize - used_;
      std::memcpy(buffer_.get() + used_, text.data(), room);
      used_ = kBufferSize;
      text.remove_prefix(room);
      Flush();
    }
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }

  void Close() override {
    if (!fd_.Valid()) return;
    try {
      Flush();
    } catch (...) {
      used_ = 0;
      fd_.Reset();
      AfterClose();
      throw;
    }
    const bool closed = fd_.Reset();
    AfterClose();
    if (!closed) throw RuntimeFault("output could not be closed");
  }

 protected:
  virtual void AfterClose() {}

 private:
  // Large enough that the system calls cost little next to the copying in the kernel,
  // small enough to stay a minor part of the program's memory.
  static constexpr std::size_t kBufferSize = 256 * 1024;

  void Flush() {
    std::size_t done = 0;
    while (done < used_) {
      const ssize_t wrote = ::write(fd_.Get(), buffer_.get() + done, used_ - done);
      if (wrote < 0) {
        if (errno == EINTR) continue;
        used_ = 0;
        throw RuntimeFault("output write failed");
      }
      done += static_cast<std::size_t>(wrote);
    }
    used_ = 0;
  }

  UniqueFd fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

class SpoolerSink : public DescriptorSink {
 public:
  SpoolerSink(UniqueFd pipe_input, pid_t child) : DescriptorSink(std::move(pipe_input)), child_(child) {}
  ~SpoolerSink() override {
    try {
      Close();
    } catch (const RuntimeFault&) {
    }
  }

 protected:
  void AfterClose() override {
    if (child_ <= 0) return;
    int status = 0;
    pid_t waited;
    do {
      waited = ::waitpid(child_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    child_ = -1;
    if (waited < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      throw RuntimeFault("the print spooler failed");
    }
  }

 private:
  pid_t child_;
};

}  // namespace

std::unique_ptr<OutputSink> CreateReportFile(const std::filesystem::path& host_path) {
  UniqueFd fd(::open(host_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
  if (!fd.Valid()) throw RuntimeFault("cannot create " + host_path.string());
  return std::make_unique<DescriptorSink>(std::move(fd));
}

std::unique_ptr<OutputSink> OpenExistingForAppend(const std::filesystem::path& host_path) {
  // Non-blocking open, so a FIFO without a reader is a fault instead of a hang.
  UniqueFd fd(::open(host_path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.Valid()) throw RuntimeFault("cannot open " + host_path.string());
  ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<DescriptorSink>(std::move(fd));
}

std::unique_ptr<OutputSink> StartSpoolerJob(const std::string& spooler_command) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw RuntimeFault("cannot make a pipe for the spooler");
  UniqueFd read_end(ends[0]);
  UniqueFd write_end(ends[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, read_end.Get(), STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = spooler_command;
  char* arguments[] = {program.data(), nullptr};
  pid_t child = -1;
  const int spawned = ::posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw RuntimeFault("cannot start the print spooler");
  read_end.Reset();
  return std::make_unique<SpoolerSink>(std::move(write_end), child);
}

}  // namespace quillmark
