/*
 * Draws a two-line notice in a fixed box, each text cut to the room inside the frame before it is
 * centred.
 */
#include "screen/notice_box.h"

#include <string_view>

#include "screen/toolkit.h"

namespace quillmark {

namespace {
// A shorter or empty text comes back whole.
std::string_view Fitted(std::string_view text) { return text.substr(0, kNoticeLineRoom); }
}  // namespace

void DrawNotice(TextScreen& screen, const Notice& notice) {
  DrawBox(screen, {{Row(kNoticeTop), Column(kNoticeLeft)}, {Row(kNoticeBottom), Column(kNoticeRight)}},
          colour::kBlackOnGrey);
  CenterText(screen, Row(kNoticeTop + 1), colour::kRedOnGrey, Fitted(notice.headline));
  CenterText(screen, Row(kNoticeTop + 3), colour::kBlackOnGrey, Fitted(notice.reason));
  // Later writes that set no colour of their own start from grey on black.
  screen.SetColour(colour::kGreyOnBlack);
}

}  // namespace quillmark
