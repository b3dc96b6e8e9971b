#pragma once
// A DOS colour as the text screen takes it: a foreground 0 to 31 on a background 0 to 15.
// The cell attribute is (background AND 7) x 16 + (foreground AND 15), plus 128 (blink) for
// a foreground of 16 or more: 15 on 9 shows white on blue, 20 on 7 blinking red on grey.
#include <cstdint>
#include <stdexcept>

namespace quillmark {

class DosColour {
 public:
  // Every colour the program draws in is a constant, so one out of range does not compile.
  consteval DosColour(int foreground, int background) : foreground_(foreground), background_(background) {
    if (foreground < 0 || foreground > 31) throw std::invalid_argument("a DOS foreground is 0 to 31");
    if (background < 0 || background > 15) throw std::invalid_argument("a DOS background is 0 to 15");
  }

  constexpr int Foreground() const { return foreground_; }
  constexpr int Background() const { return background_; }
  constexpr std::uint8_t Attribute() const {
    const int attribute = (background_ & 7) * 16 + (foreground_ & 15) + (foreground_ >= 16 ? 128 : 0);
    return static_cast<std::uint8_t>(attribute);
  }

  friend constexpr bool operator==(DosColour, DosColour) = default;

 private:
  int foreground_;
  int background_;
};

// The colours the screens are drawn in, by what they show.
namespace colour {
inline constexpr DosColour kBlackOnGrey{0, 7};          // boxes, the menu bar, the status line
inline constexpr DosColour kRedOnGrey{4, 7};            // hot letters, file names
inline constexpr DosColour kBlinkingRedOnGrey{20, 7};   // "Please Wait!"
inline constexpr DosColour kBlackOnGreen{0, 2};         // the pull-down menu's highlight
inline constexpr DosColour kDesktopShade{15, 1};        // white on blue
inline constexpr DosColour kReportView{15, 9};          // white on blue too: 9 counts as 1
inline constexpr DosColour kGreyOnBlack{7, 0};          // shadows, the screen at exit
}  // namespace colour

}  // namespace quillmark
