#include "host/block_writer.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/ending_signals.h"

namespace quillmark {

namespace {

// Every byte or the error number of the write that failed; a write cut short by a signal
// goes on.
int WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::write(fd, bytes, size);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd writable = {fd, POLLOUT, 0};
        ::poll(&writable, 1, -1);
        continue;
      }
      return errno;
    }
    bytes += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return 0;
}

// Blocks every signal while it lives: a thread started meanwhile inherits the mask, and
// the caller's own mask comes back afterwards.
class AllSignalsBlocked {
 public:
  AllSignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &before_);
  }
  ~AllSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  AllSignalsBlocked(const AllSignalsBlocked&) = delete;
  AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;

 private:
  sigset_t before_;
};

}  // namespace

BlockWriter::BlockWriter(int fd) : fd_(fd) {
  const AllSignalsBlocked blocked;
  thread_ = std::jthread([this] { WriteBlocks(); });
}

BlockWriter::~BlockWriter() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
}

void BlockWriter::WriteBlocks() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // A block handed over before the end is still written.
    changed_.wait(lock, [this] { return in_hand_ || ending_; });
    if (!in_hand_) return;
    const char* const bytes = block_.Data();
    const std::size_t size = block_.Used();
    lock.unlock();
    // Once a signal ends the program nothing more is written; the program ends meanwhile.
    const bool writes = BeginOutputWrite();
    const int error = writes ? WriteAll(fd_, bytes, size) : ECANCELED;
    if (writes) EndOutputWrite();
    lock.lock();
    error_ = error;
    in_hand_ = false;
    lock.unlock();
    changed_.notify_all();
    lock.lock();
  }
}

int BlockWriter::WaitForTheBlock(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !in_hand_; });
  return error_;
}

void BlockWriter::Start(std::unique_lock<std::mutex>& lock) {
  in_hand_ = true;
  lock.unlock();
  changed_.notify_all();
}

int BlockWriter::HandOver(HeldText& held, std::size_t ready) {
  std::unique_lock lock(mutex_);
  if (const int error = WaitForTheBlock(lock)) return error;
  if (block_.Capacity() < held.Capacity()) block_ = HeldText(held.Capacity());
  // What follows the handed bytes (an open page) goes on at the front of the free block.
  const std::size_t following = held.Used() - ready;
  std::memcpy(block_.Data(), held.Data() + ready, following);
  block_.CutTo(following);
  held.CutTo(ready);
  held.Swap(block_);
  Start(lock);
  return 0;
}

int BlockWriter::HandOverCopy(std::string_view text) {
  std::unique_lock lock(mutex_);
  if (const int error = WaitForTheBlock(lock)) return error;
  if (block_.Capacity() < text.size()) block_ = HeldText(std::max(text.size(), HeldText::kBlockBytes));
  block_.CutTo(0);
  std::memcpy(block_.End(), text.data(), text.size());
  block_.Add(text.size());
  Start(lock);
  return 0;
}

int BlockWriter::WaitUntilWritten() {
  std::unique_lock lock(mutex_);
  return WaitForTheBlock(lock);
}

}  // namespace quillmark
