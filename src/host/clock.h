#pragma once
// The system date, as the reports print it.
#include <string>

namespace quillmark {

class Clock {
 public:
  virtual ~Clock() = default;
  // Ten characters: MM-DD-YYYY.
  virtual std::string CurrentDateText() = 0;
};

class HostClock : public Clock {
 public:
  std::string CurrentDateText() override;
};

}  // namespace quillmark
