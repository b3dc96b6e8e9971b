#pragma once
// The system date, as the reports print it.
#include <cstdint>
#include <string>

namespace quillmark {

class Clock {
 public:
  virtual ~Clock() = default;
  // Ten characters: MM-DD-YYYY.
  virtual std::string CurrentDateText() = 0;
  // Which second it is now, on a count that steps once a second; cheap enough to ask on
  // every printed page.
  virtual std::int64_t CurrentSecond() = 0;
  // A count of milliseconds that only goes forward, for how long something takes: the
  // host's steady clock unless a clock says otherwise.
  virtual std::int64_t SteadyMilliseconds();
  // Now in ISO 8601, to the minute where the clock knows the time (2026-01-04T17:30), else
  // the date alone: for what says when it was made.
  virtual std::string CurrentDateTimeIso();
};

class HostClock : public Clock {
 public:
  std::string CurrentDateText() override;
  std::int64_t CurrentSecond() override;
  std::string CurrentDateTimeIso() override;
};

// The date text for printed pages, asked of the clock at most once a second: a long
// report prints thousands of pages a second, and the date turns only at midnight, which
// the first page of the new second still sees.
class DateTextEverySecond {
 public:
  explicit DateTextEverySecond(Clock& clock) : clock_(clock) {}
  const std::string& Text();

 private:
  Clock& clock_;
  bool read_ = false;
  std::int64_t second_ = 0;  // when text_ was read
  std::string text_;
};

}  // namespace quillmark
