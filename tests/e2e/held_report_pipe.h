#pragma once
// A report file that is a FIFO the test reads. The program writes until the pipe is full and
// then waits, so the test decides how far the report gets: a signal or a look at the screen
// then comes for sure in the middle of the report, however fast the machine is.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/unique_fd.h"

namespace quillmark::e2e {

class HeldReportPipe {
 public:
  // Makes the FIFO at `path` and opens its reading end, so the program's open does not wait.
  explicit HeldReportPipe(const std::filesystem::path& path);

  bool Valid() const { return fd_.Valid(); }
  // Makes the pipe hold only about this many bytes (the host's page size at the least), so a
  // small report fills it too.
  bool SetCapacity(int bytes);

  // Reads until `text` has come, then stops reading: the program is held again soon after.
  ::testing::AssertionResult ReadUntil(std::string_view text,
                                       std::chrono::milliseconds deadline = std::chrono::seconds(20));
  // Reads until the program has closed its end (ended the report, or ended).
  ::testing::AssertionResult ReadToTheEnd(std::chrono::milliseconds deadline = std::chrono::seconds(20));

  // Everything read so far.
  const std::string& Received() const { return received_; }

 private:
  // Reads one lot of what is there; false when the deadline passed or the writer is gone.
  bool ReadSome(std::chrono::steady_clock::time_point give_up);

  UniqueFd fd_;
  std::string received_;
  bool ended_ = false;
};

}  // namespace quillmark::e2e
