#pragma once
// An output that takes report text as UTF-8 rather than as the board's code page 437
// bytes: the print spooler, which reads text as UTF-8, and pagers, pipes and terminals.
#include <memory>

#include "host/output_sink.h"

namespace quillmark {

// Hands `output` the text of every write in the form of Cp437TextForm (base/cp437.h):
// each byte as its glyph, NUL as a blank, line ends and form feeds kept.
std::unique_ptr<OutputSink> AsUtf8Text(std::unique_ptr<OutputSink> output);
// The same for a print spooler, whose text filter starts a sheet at a form feed: the line
// end that follows each form feed is left out, so every sheet begins with the report's
// first line rather than a blank one, and no blank sheet comes out after the last page (a
// printer port only feeds the paper a line there).
std::unique_ptr<OutputSink> AsUtf8PrintJob(std::unique_ptr<OutputSink> output);

// Whether the locale's character set, the one a terminal is taken to use, is UTF-8.
bool LocaleIsUtf8();
// Report text for a terminal, in its character set as the screen draws it: UTF-8 glyphs
// (AsUtf8Text) in a UTF-8 locale; outside one, ASCII only, every other glyph as '?'.
std::unique_ptr<OutputSink> AsTerminalText(std::unique_ptr<OutputSink> output);
// UTF-8 text (an export) for a terminal: as it is in a UTF-8 locale; outside one, ASCII
// only, every other character as '?'.
std::unique_ptr<OutputSink> AsTerminalUtf8(std::unique_ptr<OutputSink> output);

}  // namespace quillmark
