#pragma once
// The notice that tells the sysop why something did not work: a box over rows 19 to 24
// of the desktop (its frame on rows 19 to 23, its shadow on row 24), so the menu bar, the
// rows above it and the status line keep their looks. It waits for no key: whatever is
// drawn next paints over it.
#include <string>

#include "screen/text_screen.h"

namespace quillmark {

struct Notice {
  std::string headline;  // what failed, in the sysop's words: drawn in red
  std::string reason;    // why, in the host's words; may be empty
  bool operator==(const Notice&) const = default;
};

// The columns the box takes: its frame from column 6 to 75, the shadow in 76 and 77.
inline constexpr int kNoticeLeft = 6;
inline constexpr int kNoticeRight = 76;
inline constexpr int kNoticeTop = 19;
inline constexpr int kNoticeBottom = 23;
// Each line is cut to this many characters, leaving a blank inside either side of the frame.
inline constexpr std::size_t kNoticeLineRoom = kNoticeRight - kNoticeLeft - 4;

// Draws the box with the headline on row 20 and the reason on row 22, each centred and
// cut to fit. The texts may hold any bytes: the screen shows every byte as its glyph.
void DrawNotice(TextScreen& screen, const Notice& notice);

}  // namespace quillmark
