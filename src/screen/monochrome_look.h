#pragma once
// How a DOS attribute byte shows on a terminal without colours, so that what differs on a
// colour screen still differs there: the grey panels (menu bar, menu, boxes, status line)
// in reverse video; every other background as the terminal's own, so the desktop and the
// view box are plain and the green menu highlight stands out of the reversed menu as a
// plain bar; a coloured letter (the red hot letters and file names) underlined; a bright
// one bold; the blink bit blinking.
#include <cstdint>

namespace quillmark {

struct MonochromeLook {
  bool reverse = false;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  friend bool operator==(const MonochromeLook&, const MonochromeLook&) = default;
};

constexpr MonochromeLook MonochromeLookOf(std::uint8_t attribute) {
  const int foreground = attribute & 15;
  const int background = (attribute >> 4) & 7;
  const int hue = foreground & 7;
  MonochromeLook look;
  look.reverse = background == 7;
  look.bold = foreground >= 8;
  // Black and grey (white when bright) are the plain text colours; any other is a colour
  // that marks something, unless it merely repeats the background.
  look.underline = hue != 0 && hue != 7 && hue != background;
  look.blink = (attribute & 128) != 0;
  return look;
}

}  // namespace quillmark
