/*
 * Paints a fresh desktop and a box over it, centres the program's banner, notices and button in
 * the box row by row, then waits for a key.
 */
#include "app/about.h"

#include <string>

#include "base/rights_notice.h"
#include "screen/toolkit.h"

namespace quillmark {

namespace {
struct AboutLine {
  int row;
  std::string text;
};
}  // namespace

void ShowAbout(ProgramState& state) {
  TextScreen& screen = state.screen;
  DrawDesktop(screen);
  DrawBox(screen, {{Row(8), Column(12)}, {Row(17), Column(70)}}, colour::kBlackOnGrey);
  using namespace glyph;
  const AboutLine lines[] = {
      {9, std::string(kProgramBanner)},
      {10, "Moorcall Software Velbox Report/Print Utility"},
      {11, std::string(kCopyrightLine)},
      {12, std::string(kLicenceLine)},
      {14, std::string(1, kDoubleTopLeft) + std::string(4, kDoubleHorizontal) + kDoubleTopRight},
      {15, std::string(1, kDoubleVertical) + "  k " + kDoubleVertical},
      {16, std::string(1, kDoubleBottomLeft) + std::string(4, kDoubleHorizontal) + kDoubleBottomRight},
  };
  for (const AboutLine& line : lines) CenterText(screen, Row(line.row), colour::kBlackOnGrey, line.text);
  // The text of row 15 leaves a blank before its k, and the red O goes there. It must follow the
  // loop, which would otherwise draw over it.
  CenterText(screen, Row(15), colour::kRedOnGrey, "O");
  state.WaitForKey();
}

}  // namespace quillmark
