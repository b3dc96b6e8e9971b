#pragma once
// A clock that says what it is told: runs whose printed pages carry a known date.
#include <cstdint>
#include <string>
#include <utility>

#include "host/clock.h"

namespace quillmark::support {

class FixedClock : public Clock {
 public:
  explicit FixedClock(std::string date = "12-05-1994") : date(std::move(date)) {}
  std::string CurrentDateText() override { return date; }
  std::int64_t CurrentSecond() override { return second; }
  std::string date;
  std::int64_t second = 0;
};

}  // namespace quillmark::support
