#pragma once
// The one-line progress of a long batch run on standard error: records done of the count,
// the percentage and the rate, rewritten a few times a second once the run has taken about
// a second, and blanked out when the run ends. Only on a terminal, never in a log file or
// a pipe, where a line of carriage returns would be noise.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmark {

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // Shows on `fd` when `wanted` and the descriptor is a terminal; `what` names the work
  // ("USERS.DAT").
  ProgressLine(int fd, bool wanted, std::string_view what);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // After each record; cheap when nothing is due (the clock is not read when no line
  // shows). A count of 0: the count is not known.
  void Update(std::uint64_t done, std::uint64_t count) {
    if (active_) Update(done, count, Clock::now());
  }
  void Update(std::uint64_t done, std::uint64_t count, Clock::time_point now);
  // Blanks the line out (also done by the destructor), so what follows starts clean.
  void Clear();

  bool Active() const { return active_; }

  // The text of the line: "USERS.DAT: 51200 of 100000 records (51%), 48213 records/s".
  static std::string Text(std::string_view what, std::uint64_t done, std::uint64_t count, double seconds);

 private:
  static constexpr auto kFirstShowAfter = std::chrono::seconds(1);
  static constexpr auto kBetweenShows = std::chrono::milliseconds(250);

  void Show(const std::string& text);

  int fd_;
  bool active_;
  std::string what_;
  Clock::time_point start_;
  Clock::time_point next_show_;
  std::size_t shown_length_ = 0;  // what is on the line now, to be blanked
};

}  // namespace quillmark
