#pragma once
// Exports as HTML, for the board's web page: one HTML5 document a report (its title and
// the board's name, one table of the records, a line that says when and from which board
// it was made) and the index page of a site of them. Every text is UTF-8 with & < > " '
// written as references and no control character (code page 437 gives each byte a
// glyph), so no value a caller chose can make an element, an attribute or a script. The
// document declares its charset, carries its own stylesheet and loads nothing. Streamed:
// one record is held at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/export_writer.h"
#include "host/output_sink.h"

namespace quillmark {

// What a report's page says besides its records. Texts are code page 437 bytes.
struct HtmlPageText {
  std::string title;       // the report's title: "Velbox Users Information"
  std::string board_name;  // the board's own name, as its System record holds it
  std::string made_at;     // when, in ISO 8601 (2026-01-04T17:30)
  std::vector<std::string> headings = {};  // one a column, as the report's lines call them
  bool links_to_index = false;        // a page of a site: a link back to index.html
};

// The table's header row is written by Begin, a row a record by Write, the rest of the
// document by Finish. Numbers are right-aligned, booleans Yes or No, dates ISO 8601 in a
// <time> element, a null an empty cell; every row has a cell for every column.
class HtmlPageWriter : public ExportWriter {
 public:
  // The records written so far.
  virtual std::uint64_t RecordsWritten() const = 0;
};

// Writes to `sink`, which must outlive the writer.
std::unique_ptr<HtmlPageWriter> MakeHtmlPageWriter(OutputSink& sink, HtmlPageText text);

// One report's line of the index page.
struct HtmlIndexEntry {
  std::string title;  // the report's menu word: "Message Conferences"
  std::string file;   // its page: "conferences.html"
  std::uint64_t records = 0;
};

struct HtmlIndexText {
  std::string board_name;  // code page 437, as the System record holds them
  std::string sysop_name;
  std::string made_at;  // ISO 8601
  std::vector<HtmlIndexEntry> entries = {};
};

// The whole index page: the board's name and its sysop, when it was made, a link and a
// record count for each report.
void WriteHtmlIndex(OutputSink& sink, const HtmlIndexText& index);

// Code page 437 bytes as HTML text: each byte as its glyph in UTF-8, & < > " ' as
// character references, safe in an element and in a quoted attribute alike.
void AppendHtmlText(std::string& html, std::string_view cp437);

}  // namespace quillmark
