#pragma once
// What the application needs of the terminal: show display page 0, and keys.
#include <exception>

#include "base/dos_key.h"
#include "screen/text_screen.h"

namespace quillmark {

// How a wait for an output ended.
enum class OutputWait { kReady, kTimedOut, kEscape };

class Console {
 public:
  virtual ~Console() = default;
  // Shows page 0 (sending only what changed) and blocks until a key arrives.
  virtual DosKey WaitForKey(const TextScreen& screen) = 0;
  // Shows page 0 now, before output that takes a while.
  virtual void Show(const TextScreen& screen) = 0;

  // Shows page 0 and waits until `fd` is ready for `events`, until `timeout_ms` has passed
  // (-1: no limit) or, when `escape_ends`, until the Esc key is typed (it is taken). Every
  // other key typed meanwhile stays typed ahead for the next WaitForKey.
  virtual OutputWait WaitForOutput(const TextScreen& screen, int fd, short events, int timeout_ms,
                                   bool escape_ends) = 0;
  // Shows page 0 and, without waiting, takes an Esc typed meanwhile: true when one was. Every
  // other key typed stays typed ahead for the next WaitForKey. A console without a keyboard
  // has none.
  virtual bool EscapeTyped(const TextScreen& screen) {
    Show(screen);
    return false;
  }
};

// The terminal closed or its input ended: the program ends (the terminal is restored by
// whoever owns it).
class InputEnded : public std::exception {
 public:
  const char* what() const noexcept override { return "the terminal's input ended"; }
};

// The user asked to leave where no menu could be shown (Alt+X at the notice of a terminal
// that is too small): the program ends as Alt+X at the menu bar ends it.
class LeaveRequested : public std::exception {
 public:
  const char* what() const noexcept override { return "the user asked to leave"; }
};

}  // namespace quillmark
