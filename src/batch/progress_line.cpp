#include "batch/progress_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/ending_signals.h"

namespace quillmark {

ProgressLine::ProgressLine(int fd, bool wanted, std::string_view what)
    : fd_(fd),
      active_(wanted && ::isatty(fd) == 1),
      what_(what),
      start_(Clock::now()),
      next_show_(start_ + kFirstShowAfter) {
  // A signal that ends the run blanks the line too, so the shell's prompt starts clean.
  if (active_) RegisterLineToBlank(fd_);
}

ProgressLine::~ProgressLine() {
  Clear();
  if (active_) ForgetLineToBlank();
}

std::string ProgressLine::Text(std::string_view what, std::uint64_t done, std::uint64_t count, double seconds) {
  std::string text(what);
  text += ": " + std::to_string(done);
  if (count > 0) text += " of " + std::to_string(count);
  text += " records";
  if (count > 0) text += " (" + std::to_string(done * 100 / count) + "%)";
  if (seconds > 0) text += ", " + std::to_string(static_cast<std::uint64_t>(static_cast<double>(done) / seconds)) + " records/s";
  return text;
}

void ProgressLine::Update(std::uint64_t done, std::uint64_t count, Clock::time_point now) {
  if (!active_ || now < next_show_) return;
  next_show_ = now + kBetweenShows;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  Show(Text(what_, done, count, seconds));
}

void ProgressLine::Show(const std::string& text) {
  // Back to the start of the line, the new text, and blanks over whatever was longer.
  std::string line = "\r" + text;
  if (text.size() < shown_length_) line.append(shown_length_ - text.size(), ' ');
  // While it is written, the longer of the two may be on the terminal.
  SetLineToBlankLength(std::max(shown_length_, text.size()));
  shown_length_ = text.size();
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t wrote = ::write(fd_, line.data() + done, line.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      active_ = false;  // standard error has gone away: the run goes on without it
      ForgetLineToBlank();
      return;
    }
    done += static_cast<std::size_t>(wrote);
  }
  SetLineToBlankLength(shown_length_);
}

void ProgressLine::Clear() {
  if (!active_ || shown_length_ == 0) return;
  std::string blank = "\r" + std::string(shown_length_, ' ') + "\r";
  shown_length_ = 0;
  SetLineToBlankLength(0);
  ssize_t wrote;
  do {
    wrote = ::write(fd_, blank.data(), blank.size());
  } while (wrote < 0 && errno == EINTR);
}

}  // namespace quillmark
