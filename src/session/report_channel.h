#pragma once
// File number 2: the report's text on its way to the printer or the report file.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "host/output_sink.h"

namespace quillmark {

class ReportChannel {
 public:
  // A line width of 0 means lines as long as the report makes them (a report file).
  ReportChannel(std::unique_ptr<OutputSink> sink, int line_width);

  // One text item. With a line width, an item that does not fit in the rest of the line
  // starts a new line first (unless the line is still empty), and an item longer than a
  // whole line is broken every `line_width` characters.
  void WriteText(std::string_view item);
  // Carriage return and line feed.
  void EndLine();
  // Blanks up to column n; when the line is already past it, a new line first.
  void MoveToColumn(int column);
  // A whole line: MoveToColumn(column), each item as by WriteText, then EndLine. Without
  // a line width it reaches the output in one piece, as long reports make many lines.
  void WriteLine(int column, std::initializer_list<std::string_view> items);
  // A number as its number text: a blank or "-", the digits, a blank.
  void WriteNumber(long long value);
  // 17 blanks, the program banner and the line end.
  void WriteBannerLine();
  // An empty line, the form-feed line: the small pieces every printed page uses.
  void WriteFormFeedLine();

  int Column() const { return column_; }
  void Close();

 private:
  void Emit(std::string_view text);

  std::unique_ptr<OutputSink> sink_;
  int line_width_;
  int column_ = 1;    // where the next character falls
  std::string line_;  // WriteLine's line, reused from line to line
};

}  // namespace quillmark
