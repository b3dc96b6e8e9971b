#pragma once
// A console with no keyboard to watch while the report output waits: scripted consoles
// (tests, fuzz targets, benchmarks) wait on the output's descriptor alone.
#include <poll.h>

#include "screen/console.h"

namespace quillmark {

class KeylessConsole : public Console {
 public:
  OutputWait WaitForOutput(const TextScreen& screen, int fd, short events, int timeout_ms,
                           bool escape_ends) override {
    (void)escape_ends;  // there is no Esc to take
    Show(screen);
    pollfd watched = {fd, events, 0};
    return ::poll(&watched, 1, timeout_ms) == 0 ? OutputWait::kTimedOut : OutputWait::kReady;
  }
};

}  // namespace quillmark
