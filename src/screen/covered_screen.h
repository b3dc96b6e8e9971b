#pragma once
// What a box drawn over the screen covers, put back when the box goes, however it goes: the
// cells, the colour and the cursor as they were.
#include "screen/text_screen.h"

namespace quillmark {

class CoveredScreen {
 public:
  explicit CoveredScreen(TextScreen& screen) : screen_(screen), under_(screen) {}
  ~CoveredScreen() { screen_.RestoreFrom(under_); }
  CoveredScreen(const CoveredScreen&) = delete;
  CoveredScreen& operator=(const CoveredScreen&) = delete;

 private:
  TextScreen& screen_;
  const TextScreen under_;
};

}  // namespace quillmark
