#pragma once
// The real terminal: shows display page 0 through ncursesw and turns the terminal's input
// into DOS keys. Owning it means owning the full-screen mode; the destructor restores the
// terminal.
#include <memory>
#include <stdexcept>
#include <string>

#include "screen/console.h"

namespace quillmark {

class NoTerminal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Terminal : public Console {
 public:
  // Opens the controlling terminal; throws NoTerminal when there is none.
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  DosKey WaitForKey(const TextScreen& screen) override;
  void Show(const TextScreen& screen) override;
  bool EscapeTyped(const TextScreen& screen) override;
  OutputWait WaitForOutput(const TextScreen& screen, int fd, short events, int timeout_ms,
                           bool escape_ends) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quillmark
