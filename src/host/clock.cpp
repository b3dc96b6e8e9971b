#include "host/clock.h"

#include <chrono>
#include <ctime>

namespace quillmark {

namespace {
// The host's local time now, in a strftime form.
std::string LocalTimeText(const char* form) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[24];
  std::strftime(text, sizeof text, form, &local);
  return text;
}
}  // namespace

std::string HostClock::CurrentDateText() { return LocalTimeText("%m-%d-%Y"); }

std::int64_t Clock::SteadyMilliseconds() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

std::string Clock::CurrentDateTimeIso() {
  const std::string date = CurrentDateText();  // MM-DD-YYYY
  if (date.size() != 10) return date;
  return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
}

std::string HostClock::CurrentDateTimeIso() { return LocalTimeText("%Y-%m-%dT%H:%M"); }

std::int64_t HostClock::CurrentSecond() { return static_cast<std::int64_t>(std::time(nullptr)); }

const std::string& DateTextEverySecond::Text() {
  // The second is taken before the date: if it turns in between, the next call reads the date
  // again.
  const std::int64_t second = clock_.CurrentSecond();
  if (!read_ || second != second_) {
    text_ = clock_.CurrentDateText();
    second_ = second;
    read_ = true;
  }
  return text_;
}

}  // namespace quillmark
