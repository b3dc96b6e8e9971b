#pragma once
// An xterm's strings, as terminfo writes them, for the cell writer's tests: the moves, the
// erase, the looks and the eight ANSI colours. Tests add or clear what their terminal differs in.
#include "terminal/cell_writer.h"

namespace quillmark::testing {

inline TerminalControls XtermControls() {
  TerminalControls controls;
  controls.move_to = "\x1b[%i%p1%d;%p2%dH";
  controls.move_to_column = "\x1b[%i%p1%dG";
  controls.move_right = "\x1b[%p1%dC";
  controls.erase_all = "\x1b[H\x1b[2J";
  controls.normal = "\x1b[m";
  controls.bold = "\x1b[1m";
  controls.blink = "\x1b[5m";
  controls.reverse = "\x1b[7m";
  controls.underline = "\x1b[4m";
  controls.foreground = "\x1b[3%p1%dm";
  controls.background = "\x1b[4%p1%dm";
  return controls;
}

}  // namespace quillmark::testing
