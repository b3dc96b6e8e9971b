#pragma once
// A code page 437 text as a CSV field, a JSON string or HTML text, written straight at a place in the
// output block. Most texts of a board are plain ASCII: they are checked and copied in one
// pass, 32 bytes at a time, and only the rest of a text from its first byte that is not
// plain takes the slower forms.
#include <cstddef>
#include <string_view>

namespace quillmark {

// Bytes a text form may write past the end it returns (a short piece copied whole):
// room for them must follow the room for the text itself.
inline constexpr std::size_t kTextFormSlackBytes = 8;

// The most bytes either form writes for `bytes` stored bytes, beside the slack: every byte
// a three-byte glyph, the guard and the quotes.
constexpr std::size_t MostTextFormBytes(std::size_t bytes) { return bytes * 3 + 3; }

// The CSV field: as UTF-8, with a leading ' where a spreadsheet would take it for a formula
// (when `formula_guard`), in double quotes with its quotes doubled where it holds a comma
// or a quote.
char* PutCsvText(std::string_view cp437, bool formula_guard, char* at);

// The JSON string, in its quotes: after the code page no control character is left, so
// only a quote or a backslash takes an escape.
char* PutJsonText(std::string_view cp437, char* at);

// The most bytes PutHtmlText writes for `bytes` stored bytes, beside the slack: `&quot;`.
constexpr std::size_t MostHtmlTextBytes(std::size_t bytes) { return bytes * 6; }

// The text as HTML text, fit for an element or a quoted attribute: & < > " ' as references,
// every other byte as its glyph (a control byte too), so no text makes markup.
char* PutHtmlText(std::string_view cp437, char* at);

// The same forms of the text a record's field holds (the bytes of `field` before its first
// NUL), the text's end found in the same pass: `ended` says whether a NUL ended it, or
// whether it fills the whole field.
char* PutCsvFieldText(std::string_view field, bool formula_guard, char* at, bool& ended);
char* PutJsonFieldText(std::string_view field, char* at, bool& ended);
char* PutHtmlFieldText(std::string_view field, char* at, bool& ended);

}  // namespace quillmark
