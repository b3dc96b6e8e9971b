/*
 * Makes a FIFO and gathers what its writer sends, so that a test can stop reading at a chosen
 * text. ReadUntil and ReadToTheEnd each turn their time limit into one fixed moment and call
 * ReadSome until they have what they want. ReadSome adds to received_ and sets ended_ when no more
 * can come, and both loops stop on that flag.
 */
#include "held_report_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace quillmark::e2e {

HeldReportPipe::HeldReportPipe(const std::filesystem::path& path) {
  if (::mkfifo(path.c_str(), 0600) != 0) return;
  // Non-blocking, or the open would wait for the program to open its end.
  fd_ = UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
}

bool HeldReportPipe::SetCapacity(int bytes) { return ::fcntl(fd_.Get(), F_SETPIPE_SZ, bytes) >= 0; }

bool HeldReportPipe::ReadSome(std::chrono::steady_clock::time_point give_up) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
    // Less than a millisecond left rounds down to 0 and counts as passed; a negative number would
    // make poll wait without limit.
    if (left.count() <= 0) return false;
    pollfd watched = {fd_.Get(), POLLIN, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char bytes[65536];
    const ssize_t got = ::read(fd_.Get(), bytes, sizeof bytes);
    if (got > 0) {
      received_.append(bytes, static_cast<std::size_t>(got));
      return true;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    ended_ = true;  // the end of the file: no writer any more
    return false;
  }
}

::testing::AssertionResult HeldReportPipe::ReadUntil(std::string_view text, std::chrono::milliseconds deadline) {
  const auto give_up = std::chrono::steady_clock::now() + deadline;
  std::size_t searched = 0;
  for (;;) {
    if (received_.find(text, searched) != std::string::npos) return ::testing::AssertionSuccess();
    // The tail of what was searched is looked at again, as the text may be split between two
    // reads: with 12 bytes received and a text of 5, the next search starts at 8.
    searched = received_.size() >= text.size() ? received_.size() - text.size() + 1 : 0;
    if (ended_ || !ReadSome(give_up)) {
      return ::testing::AssertionFailure() << "'" << text << "' did not come; " << received_.size() << " bytes read"
                                           << (ended_ ? " before the end of the file" : " before the deadline");
    }
  }
}

::testing::AssertionResult HeldReportPipe::ReadToTheEnd(std::chrono::milliseconds deadline) {
  const auto give_up = std::chrono::steady_clock::now() + deadline;
  while (!ended_) {
    // False can mean the end as well as the deadline; ended_ tells which.
    if (!ReadSome(give_up) && !ended_) {
      return ::testing::AssertionFailure() << "the writer kept its end open; " << received_.size() << " bytes read";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace quillmark::e2e
