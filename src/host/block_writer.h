#pragma once
// A thread of its own that writes an output's blocks while the program forms the next
// ones: for outputs that are regular files, whose writes never wait for a reader. It
// touches nothing but its descriptor and the block in its hands (never the screen, the
// terminal or the output watch), and every signal is blocked in it, so the program's
// handlers keep running on the main thread.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <thread>

#include "host/held_text.h"

namespace quillmark {

class BlockWriter {
 public:
  // Writes to `fd`, which the caller keeps open until the writer is gone.
  explicit BlockWriter(int fd);
  // Waits for the block in hand to be written, then ends the thread.
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // The functions below return the error number of the first write that failed (0: none
  // did); once one has failed, nothing more is handed over or written.

  // Hands the first `ready` bytes of `held` to the thread: the block itself goes, and
  // `held` goes on in the thread's previous block, which now holds what followed them.
  // Waits for that previous block to be written first, so two blocks at most are in use.
  int HandOver(HeldText& held, std::size_t ready);
  // The same for text held elsewhere: it is copied into the thread's previous block.
  int HandOverCopy(std::string_view text);
  // Waits until everything handed over is written.
  int WaitUntilWritten();

 private:
  void WriteBlocks();
  // With the lock held: waits until the thread's block is written.
  int WaitForTheBlock(std::unique_lock<std::mutex>& lock);
  // With the lock held: the block is the thread's to write.
  void Start(std::unique_lock<std::mutex>& lock);

  const int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  HeldText block_{0};       // the thread's block: written while in_hand_, else free
  bool in_hand_ = false;
  bool ending_ = false;     // the thread ends once the block in hand is written
  int error_ = 0;
  std::jthread thread_;  // last: started once the rest is ready, joined first
};

}  // namespace quillmark
