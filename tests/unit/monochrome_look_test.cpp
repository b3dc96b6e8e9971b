// DOS attributes on a terminal without colours: the looks that must differ still differ.
#include <gtest/gtest.h>

#include <cstdint>

#include "screen/monochrome_look.h"

namespace quillmark {
namespace {

TEST(MonochromeLook, WhatDiffersInColourStillDiffers) {
  struct Pair {
    const char* what;
    std::uint8_t one, other;
  };
  const Pair pairs[] = {
      {"the menu highlight against the other items", 0x20, 0x70},
      {"the highlight against a hot letter", 0x20, 0x74},
      {"a hot letter or red file name against its text", 0x74, 0x70},
      {"blinking red text against red text", 0xF4, 0x74},
      {"blinking red text against its box", 0xF4, 0x70},
      {"the view box's white text against the desktop's grey shadow", 0x1F, 0x07},
      {"the grey panels against the desktop", 0x70, 0x1F},
  };
  for (const Pair& pair : pairs) {
    EXPECT_NE(MonochromeLookOf(pair.one), MonochromeLookOf(pair.other)) << pair.what;
  }
}

}  // namespace
}  // namespace quillmark
