// DOS attributes on a terminal without colours: the looks that must differ still differ.
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

#include "screen/monochrome_look.h"
#include "table_case.h"

namespace quillmark {
namespace {

TEST(MonochromeLook, WhatDiffersInColourStillDiffers) {
  // Two attributes whose looks must differ.
  const testing::Case<std::tuple<std::uint8_t, std::uint8_t>> pairs[] = {
      {{0x20, 0x70}, {}, "the menu highlight against the other items"},
      {{0x20, 0x74}, {}, "the highlight against a hot letter"},
      {{0x74, 0x70}, {}, "a hot letter or red file name against its text"},
      {{0xF4, 0x74}, {}, "blinking red text against red text"},
      {{0xF4, 0x70}, {}, "blinking red text against its box"},
      {{0x1F, 0x07}, {}, "the view box's white text against the desktop's grey shadow"},
      {{0x70, 0x1F}, {}, "the grey panels against the desktop"},
  };
  testing::ForEachCase(pairs, [](std::uint8_t one, std::uint8_t other) {
    EXPECT_NE(MonochromeLookOf(one), MonochromeLookOf(other));
  });
}

}  // namespace
}  // namespace quillmark
