#pragma once
// Signal handling for the terminal: the ending signals restore the terminal and end the
// process at once (from inside the handler, with async-signal-safe calls only, so it works
// whatever the program is doing); Ctrl+Z and fg leave and re-enter the full-screen mode;
// a resize or a continue wakes the key wait through a self-pipe.
#include <termios.h>

#include <string>

namespace quillmark {

struct TerminalModes {
  int tty_fd = -1;
  termios shell_modes{};    // as the terminal was before the program
  termios program_modes{};  // raw, no echo
  std::string leave_sequence;  // normal colours, cursor shown, keypad off, alternate screen left
  std::string enter_sequence;  // alternate screen entered, cursor hidden
};

// Installs the handlers. The modes are copied for the handlers' use; `wake_fd` is the
// write end of the self-pipe, which gets 'W' for a resize and 'R' after a continue.
void InstallSignalHandlers(const TerminalModes& modes, int wake_fd);
// Puts the default actions back.
void RemoveSignalHandlers();

}  // namespace quillmark
