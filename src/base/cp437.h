#pragma once
// The glyphs of code page 437, the PC character set that the screen cells hold.
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmark {

// The Unicode character showing the glyph of a code page 437 byte (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t byte);
// The code page 437 byte of a Unicode character, or -1 when the page has no such glyph.
int UnicodeToCp437(char32_t character);
// Code page 437 bytes as UTF-8 text, every byte as its glyph (text for other programs:
// exports, never the terminal, which draws the cells itself).
std::string Cp437ToUtf8(std::string_view bytes);
void AppendCp437AsUtf8(std::string& text, std::string_view bytes);
// Whether every byte is 32 to 126: printable ASCII, the same bytes in UTF-8.
bool IsSameInUtf8(std::string_view bytes);
// The glyph of one byte as UTF-8 (one to three bytes), as the terminal is sent it.
std::string_view Cp437GlyphAsUtf8(std::uint8_t byte);
// The same UTF-8 written at `at`, which has room for three bytes a byte; returns its end.
char* PutCp437AsUtf8(std::string_view bytes, char* at);

// In report text for the form below, the byte after this one (DLE) is a byte of a record's
// value and always a glyph: the report channel puts it before each CR, FF and DLE of a
// value, so that a name holding CR LF or FF cannot end a line or a page of the report.
inline constexpr char kValueByteMark = '\x10';

// Report text for readers that take UTF-8 (a print spooler, a pager, a terminal): every
// byte as its glyph, as above, but a CR LF pair stays a line end and a form feed a page
// break, so the pages come out as on a printer port. Lone CRs and LFs, every other control
// byte and every byte after a kValueByteMark are glyphs. The text may come in pieces: a CR
// at the end of one waits for the next to see whether an LF follows, a mark for its byte.
class Cp437TextForm {
 public:
  void Append(std::string& text, std::string_view bytes);
  // The end of the text: a CR or a mark still waiting is a glyph.
  void Finish(std::string& text);

 private:
  bool carriage_return_waits_ = false;
  bool mark_waits_ = false;
};

}  // namespace quillmark
