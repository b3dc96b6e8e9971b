#pragma once
// The report channel: the report's text on its way to the printer or the report file.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "host/held_text.h"
#include "host/output_sink.h"

namespace quillmark {

// The channel gathers the text in a buffer of its own and hands it to the output only at
// its flush points: when the buffer is full and when the report ends (Close or Abandon).
// A report forms its text only while it prints, which waits for no key, so nothing is
// ever held back while the program waits for one.
class ReportChannel {
 public:
  // The buffer's size for an output that takes its text as it comes (a pipe, a printer);
  // one written in the background takes larger blocks (OutputSink::BlockBytes).
  static constexpr std::size_t kBufferSize = HeldText::kBlockBytes;

  // A line width of 0 means lines as long as the report makes them (a report file).
  ReportChannel(std::unique_ptr<OutputSink> sink, int line_width);
  // Closes when it was not closed: what is buffered still goes out, a fault is dropped.
  ~ReportChannel();
  ReportChannel(ReportChannel&&) noexcept = default;
  ReportChannel& operator=(ReportChannel&&) noexcept = default;

  // One text item. With a line width, an item that does not fit in the rest of the line
  // starts a new line first (unless the line is still empty), and an item longer than a
  // whole line is broken every `line_width` characters.
  void WriteText(std::string_view item);
  // Carriage return and line feed.
  void EndLine();
  // The report's own page break, one column wide.
  void FormFeed();
  // Blanks up to column n; when the line is already past it, a new line first.
  void MoveToColumn(int column);
  // A whole line: MoveToColumn(column), each item as by WriteText, then EndLine.
  void WriteLine(int column, std::initializer_list<std::string_view> items);

  // One text item formed in place, straight in the buffer: `form(at)` writes at most
  // `most` bytes from `at` and returns where it stopped. The item then follows the same
  // line rules as WriteText.
  template <typename Form>
  void WriteFormed(std::size_t most, Form&& form) {
    char* const at = RoomFor(most);
    TakeFormedItem(at, form(at));
  }

  // Whole lines formed in place, for a channel without a line width when its line is
  // still empty: `form(at)` writes at most `most` bytes, ending with a line end, and returns
  // where it stopped. Should it throw, nothing of it counts.
  template <typename Form>
  void WriteFormedLines(std::size_t most, Form&& form) {
    held_.EndAt(form(RoomFor(most)));
    column_ = 1;
  }
  // Whether the lines of this channel have a width (the printer ports' 80 characters).
  bool HasLineWidth() const { return line_width_ > 0; }
  // Whether text items go out marked (OutputSink::TakesMarkedValues): then no whole lines
  // are formed in place, as their values would not be marked.
  bool MarksValues() const { return marks_values_; }

  // While a page is open nothing of it reaches the output; a page left by a fault (a
  // damaged field found halfway) is taken back whole, so the output keeps only whole pages.
  class PageScope {
   public:
    explicit PageScope(ReportChannel& channel);
    ~PageScope();
    PageScope(const PageScope&) = delete;
    PageScope& operator=(const PageScope&) = delete;

   private:
    ReportChannel& channel_;
    int exceptions_at_start_;
  };

  // Hands everything buffered (but an open page) to the output, written when it returns.
  // A failing output is a RuntimeFault; what it took stays.
  void Flush();
  int Column() const { return column_; }
  // Whether the output is a terminal (see OutputSink::IsTerminal).
  bool OutputIsTerminal() const { return sink_ && sink_->IsTerminal(); }
  // Flushes and closes the output. Closing twice is harmless.
  void Close();
  // Gives the output up after a fault: what is buffered goes out as at a close, quietly,
  // and a report file written whole is removed (OutputSink::Abandon).
  void Abandon();

 private:
  static constexpr std::size_t kNoPage = static_cast<std::size_t>(-1);

  // Hands what is ready (all but an open page) to the output as `delivery` says: the one
  // place where the channel's text leaves it. A full buffer (Delivery::kBlockFull) may
  // still be written while the next is formed; its fault may come at a later flush.
  void FlushHeld(Delivery delivery);
  // Room for `bytes` more in the buffer, flushing first when it lacks them.
  char* RoomFor(std::size_t bytes);
  void Append(std::string_view text);
  // A text item's bytes: as they are, or marked where the output takes marked values.
  void AppendItem(std::string_view text);
  // Blanks up to the column on the current line (the caller has ended a longer line).
  void AppendBlanksTo(int column);
  void TakeFormedItem(char* at, char* end);

  std::unique_ptr<OutputSink> sink_;
  int line_width_;
  bool marks_values_;
  int column_ = 1;  // where the next character falls
  HeldText held_;
  std::size_t page_start_ = kNoPage;  // where the open page begins in the buffer
  int page_column_ = 1;               // the column when it began
};

}  // namespace quillmark
