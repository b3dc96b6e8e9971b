#include "host/descriptor_sink.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "base/runtime_fault.h"
#include "host/host_error.h"

namespace quillmark {

DescriptorSink::DescriptorSink(UniqueFd fd, std::string write_failed, bool shared)
    : fd_(std::move(fd)), write_failed_(std::move(write_failed)) {
  if (!shared) ::fcntl(fd_.Get(), F_SETFL, ::fcntl(fd_.Get(), F_GETFL) | O_NONBLOCK);
}

DescriptorSink::~DescriptorSink() {
  // On the way out nobody watches any more: the output is simply waited for.
  SetWatcher(nullptr);
  try {
    Close();
  } catch (const RuntimeFault&) {
  }
}

void DescriptorSink::Write(std::string_view text) {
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

bool DescriptorSink::IsTerminal() const { return fd_.Valid() && ::isatty(fd_.Get()) == 1; }

void DescriptorSink::Close() {
  if (!fd_.Valid()) return;
  const bool closed = fd_.Reset();
  const int error = errno;
  AfterClose(closed);
  if (!closed) throw RuntimeFault(write_failed_, ErrorText(error));
}

std::string DescriptorSink::ReasonOfWriteError(int error) { return ErrorText(error); }

std::unique_ptr<OutputSink> OpenStandardOutput() {
  UniqueFd fd(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
  if (!fd.Valid()) throw RuntimeFault("Standard output could not be written", ErrorText(errno));
  return std::make_unique<DescriptorSink>(std::move(fd), "Standard output could not be written", true);
}

}  // namespace quillmark
