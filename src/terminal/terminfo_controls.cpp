/*
 * Looks up the terminal's capabilities by their terminfo names and gathers them into one
 * TerminalControls. Curses must have loaded the terminal's description first, as the lookups read
 * the current one. A string the terminal lacks comes back empty, which is how the code here tells
 * that it is missing.
 */
#include "terminal/terminfo_controls.h"

#include <curses.h>
#include <term.h>
#undef lines
#undef columns

#include <string>

namespace quillmark {

std::string TerminfoCapability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  // tigetstr gives null for an absent capability and -1 for a name that is not a string
  // capability.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return WithoutPadding(value);
}

namespace {

std::string Capability(const char* name) { return TerminfoCapability(name); }

// tigetflag gives -1 for a name that is not a boolean, so a plain truth test would take it as set.
bool Flag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

}  // namespace

TerminalControls ControlsFromTerminfo(bool colours, bool utf8) {
  TerminalControls controls;
  controls.utf8 = utf8;
  controls.line_drawing_map = Capability("acsc");
  controls.line_drawing_on = Capability("smacs");
  controls.line_drawing_off = Capability("rmacs");
  controls.enable_line_drawing = Capability("enacs");
  controls.move_to = Capability("cup");
  controls.move_to_column = Capability("hpa");
  controls.move_right = Capability("cuf");
  controls.erase_all = Capability("clear");
  controls.normal = Capability("sgr0");
  controls.bold = Capability("bold");
  controls.blink = Capability("blink");
  controls.reverse = Capability("rev");
  controls.underline = Capability("smul");
  controls.hide_cursor = Capability("civis");
  controls.show_cursor = Capability("cnorm");
  controls.margins_off = Capability("rmam");
  controls.margins_on = Capability("smam");
  controls.insert_on = Capability("smir");
  controls.insert_off = Capability("rmir");
  controls.insert_blank = Capability("ich1");
  // Without a one-blank insert, the counted form serves with its count set to 1.
  if (controls.insert_blank.empty()) controls.insert_blank = WithNumbers(Capability("ich"), 1);
  controls.automatic_margins = Flag("am");
  controls.pending_wrap = Flag("xenl");
  const int colour_count = tigetnum(const_cast<char*>("colors"));
  // An absent count is negative and fails this test too.
  if (colours && colour_count >= 8) {
    controls.foreground = Capability("setaf");
    controls.background = Capability("setab");
    // Foreground and background are kept as a pair or not at all.
    if (controls.foreground.empty() || controls.background.empty()) {
      controls.foreground.clear();
      controls.background.clear();
    }
    controls.sixteen_colours = colour_count >= 16;
  }
  return controls;
}

}  // namespace quillmark
