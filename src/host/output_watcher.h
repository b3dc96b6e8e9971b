#pragma once
// What a report output asks of the program while it delivers text: the screen shown before
// output that may block, and a wait, without blocking the keyboard, for an output that
// takes nothing now (a printer that stops, a spooler that has not finished).
#include <poll.h>

namespace quillmark {

class OutputWatcher {
 public:
  virtual ~OutputWatcher() = default;
  // Called before every write to the output: the first and every later one.
  virtual void BeforeOutput() = 0;
  // `fd` is not ready for `events` (POLLOUT on the output, POLLIN on the spooler's process
  // descriptor): returns once it is, or throws RuntimeFault when the sysop gives up.
  virtual void WaitForOutput(int fd, short events) = 0;
  // The output took some data (or the spooler finished).
  virtual void OutputMoved() = 0;
};

// Waits on the descriptor alone, for outputs that nobody watches (tests, runs without a
// screen).
class PatientWatcher : public OutputWatcher {
 public:
  void BeforeOutput() override {}
  void WaitForOutput(int fd, short events) override {
    pollfd watched = {fd, events, 0};
    ::poll(&watched, 1, -1);
  }
  void OutputMoved() override {}
};

}  // namespace quillmark
