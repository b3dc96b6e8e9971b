#pragma once
// The drawing routines every screen of the program is built from.
#include <string_view>

#include "base/program_version.h"
#include "screen/text_screen.h"

namespace quillmark {

inline constexpr std::string_view kProgramBanner = "Quillmark Version " QUILLMARK_VERSION " by Moorcall's Software";

// Code page 437 characters drawn by the toolkit and the menus.
namespace glyph {
inline constexpr char kLightShade = static_cast<char>(176);
inline constexpr char kVertical = static_cast<char>(179);
inline constexpr char kTopRight = static_cast<char>(191);
inline constexpr char kBottomLeft = static_cast<char>(192);
inline constexpr char kBottomTee = static_cast<char>(193);
inline constexpr char kHorizontal = static_cast<char>(196);
inline constexpr char kBottomRight = static_cast<char>(217);
inline constexpr char kTopLeft = static_cast<char>(218);
inline constexpr char kDoubleTopLeft = static_cast<char>(201);
inline constexpr char kDoubleHorizontal = static_cast<char>(205);
inline constexpr char kDoubleTopRight = static_cast<char>(187);
inline constexpr char kDoubleVertical = static_cast<char>(186);
inline constexpr char kDoubleBottomLeft = static_cast<char>(200);
inline constexpr char kDoubleBottomRight = static_cast<char>(188);
}  // namespace glyph

// Writes text centred on a row: column (82 - length) / 2, truncating.
void CenterText(TextScreen& screen, Row row, DosColour colour, std::string_view text);

// The status line (row 25) blanked and `title` centred on it, black on grey.
void ShowStatusLineTitle(TextScreen& screen, std::string_view title);

// The frame takes columns left .. right-1 and rows top .. bottom; then DrawShadow.
// Leaves the colour at 7 on 0.
void DrawBox(TextScreen& screen, Box box, DosColour colour);

// Greys the two columns right of the frame and the row below it, attribute bytes only.
void DrawShadow(TextScreen& screen, Box box);

// Paints the desktop (shade, menu bar, status line with the banner) and saves it on page 2.
void DrawDesktop(TextScreen& screen);

// Writes a text at a position in a colour: the pattern almost every screen uses.
void WriteAt(TextScreen& screen, CellPosition position, DosColour colour, std::string_view text);

}  // namespace quillmark
