#include "batch/stalled_output_log.h"

#include <poll.h>
#include <unistd.h>

namespace quillmark {

void StalledOutputLog::Begin(std::string output_name, bool is_printer) {
  output_name_ = std::move(output_name);
  is_printer_ = is_printer;
  told_ = false;
  last_progress_ = std::chrono::steady_clock::now();
}

void StalledOutputLog::WaitForOutput(int fd, short events) {
  for (;;) {
    int timeout_ms = -1;
    if (!told_) {
      const auto silent = std::chrono::steady_clock::now() - last_progress_;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(kPatience - silent);
      if (left.count() <= 0) {
        TellOfStall();
        told_ = true;
        continue;
      }
      timeout_ms = static_cast<int>(left.count()) + 1;
    }
    pollfd watched = {fd, events, 0};
    if (::poll(&watched, 1, timeout_ms) != 0) return;
  }
}

void StalledOutputLog::OutputMoved() {
  last_progress_ = std::chrono::steady_clock::now();
  told_ = false;
}

void StalledOutputLog::TellOfStall() const {
  const std::string line = "quillmark: " + (is_printer_ ? std::string("The printer") : output_name_) +
                           " is not taking data; the report waits for it (Ctrl+C ends the run)\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace quillmark
