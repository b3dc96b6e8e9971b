#pragma once
// The box F1 shows: which keys do what where the sysop is, in the colours of the file
// notice (the title in red, the rest black on grey), centred over the screen between the
// menu bar and the status line. Any key closes it, and the screen is as it was.
#include <span>
#include <string>
#include <string_view>

#include "screen/console.h"
#include "screen/text_screen.h"

namespace quillmark {

// One line of the list: the keys, and what they do.
struct KeyHelp {
  std::string keys;
  std::string does;
};

void ShowKeyList(TextScreen& screen, Console& console, std::string_view title, std::span<const KeyHelp> lines);

}  // namespace quillmark
