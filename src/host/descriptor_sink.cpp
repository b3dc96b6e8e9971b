#include "host/descriptor_sink.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/runtime_fault.h"
#include "host/held_text.h"
#include "host/host_error.h"

namespace quillmark {

namespace {

// A regular file takes its text at the speed of the disk, never waiting for a reader, so a
// thread of its own can write it. Not when standard error goes to the same file: its
// lines stay where they fall among the report's.
bool WrittenInTheBackground(int fd) {
  struct stat output {};
  if (::fstat(fd, &output) != 0 || !S_ISREG(output.st_mode)) return false;
  struct stat errors {};
  return ::fstat(STDERR_FILENO, &errors) != 0 || errors.st_dev != output.st_dev || errors.st_ino != output.st_ino;
}

}  // namespace

DescriptorSink::DescriptorSink(UniqueFd fd, std::string write_failed, bool shared)
    : fd_(std::move(fd)), write_failed_(std::move(write_failed)) {
  if (!shared) ::fcntl(fd_.Get(), F_SETFL, ::fcntl(fd_.Get(), F_GETFL) | O_NONBLOCK);
  if (fd_.Valid() && WrittenInTheBackground(fd_.Get())) {
    try {
      writer_ = std::make_unique<BlockWriter>(fd_.Get());
    } catch (const std::system_error&) {
      // No thread to be had (the limit of processes is reached): written here, as any output.
    }
  }
}

DescriptorSink::~DescriptorSink() {
  // On the way out nobody watches any more: the output is simply waited for.
  SetWatcher(nullptr);
  try {
    Close();
  } catch (const RuntimeFault&) {
  }
}

bool DescriptorSink::ReadyFor(std::size_t bytes) {
  if (!fd_.Valid() || failed_) throw RuntimeFault(write_failed_, "the output is already closed");
  if (bytes == 0) return false;
  BeforeText();
  try {
    // The one place before output that may block: the screen is shown first.
    Watcher().BeforeOutput();
  } catch (...) {
    failed_ = true;
    throw;
  }
  return true;
}

void DescriptorSink::Write(std::string_view text) {
  if (!ReadyFor(text.size())) return;
  if (!writer_) return WriteHere(text);
  Check(writer_->HandOverCopy(text));
  Check(writer_->WaitUntilWritten());
  Watcher().OutputMoved();
}

void DescriptorSink::WriteInBackground(std::string_view text) {
  if (!writer_) return Write(text);
  if (!ReadyFor(text.size())) return;
  Check(writer_->HandOverCopy(text));
  Watcher().OutputMoved();
}

void DescriptorSink::TakeHeld(HeldText& held, std::size_t ready, Delivery delivery) {
  if (!writer_) return OutputSink::TakeHeld(held, ready, delivery);
  if (!ReadyFor(ready)) return;
  // Whole pages of the report only, never a part of one: a signal that ends the program
  // puts in place only what a write ended with.
  Check(writer_->HandOver(held, ready));
  if (delivery == Delivery::kWhole) Check(writer_->WaitUntilWritten());
  Watcher().OutputMoved();
}

void DescriptorSink::WriteHere(std::string_view text) {
  try {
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

void DescriptorSink::Check(int write_error) {
  if (write_error == 0) return;
  failed_ = true;
  throw RuntimeFault(write_failed_, ReasonOfWriteError(write_error));
}

std::size_t DescriptorSink::BlockBytes() const {
  return writer_ ? HeldText::kBackgroundBlockBytes : HeldText::kBlockBytes;
}

bool DescriptorSink::IsTerminal() const { return fd_.Valid() && ::isatty(fd_.Get()) == 1; }

void DescriptorSink::Close() {
  if (!fd_.Valid()) return;
  int write_error = 0;
  if (writer_) {
    write_error = writer_->WaitUntilWritten();
    writer_.reset();
    failed_ = failed_ || write_error != 0;
  }
  const bool closed = fd_.Reset();
  const int error = errno;
  if (write_error != 0) {
    // The write's fault is the one that counts, as when it had failed before the close.
    try {
      AfterClose(closed);
    } catch (const RuntimeFault&) {
    }
    throw RuntimeFault(write_failed_, ReasonOfWriteError(write_error));
  }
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
