#include "host/utf8_text_sink.h"

#include <string>
#include <string_view>

#include "base/cp437.h"

namespace quillmark {

namespace {

class Utf8TextSink : public OutputSink {
 public:
  Utf8TextSink(std::unique_ptr<OutputSink> output, bool ends_at_form_feed)
      : output_(std::move(output)), ends_at_form_feed_(ends_at_form_feed) {}

  void SetWatcher(OutputWatcher* watcher) override { output_->SetWatcher(watcher); }

  void Write(std::string_view text) override {
    converted_.assign(held_line_end_ ? "\r\n" : "");
    held_line_end_ = false;
    form_.Append(converted_, text);
    if (ends_at_form_feed_ && converted_.ends_with("\r\n")) {
      // Held until more text comes: at the end of the report it is left out.
      const std::size_t before = converted_.size() - 2;
      held_line_end_ = before > 0 ? converted_[before - 1] == '\f' : after_form_feed_;
      if (held_line_end_) converted_.resize(before);
    }
    if (!converted_.empty()) after_form_feed_ = converted_.back() == '\f';
    output_->Write(converted_);
  }

  void Close() override {
    std::string end;
    form_.Finish(end);
    if (held_line_end_ && !end.empty()) end.insert(0, "\r\n");
    held_line_end_ = false;
    if (!end.empty()) output_->Write(end);
    output_->Close();
  }

  // A report file given up is removed whole: nothing held back matters then.
  void Abandon() override { output_->Abandon(); }
  bool IsTerminal() const override { return output_->IsTerminal(); }

 private:
  std::unique_ptr<OutputSink> output_;
  bool ends_at_form_feed_;
  Cp437TextForm form_;
  std::string converted_;  // one write's text, its room kept for the next
  bool after_form_feed_ = false;  // the last text handed on ends with a form feed
  bool held_line_end_ = false;    // a line end after a form feed, not handed on yet
};

}  // namespace

std::unique_ptr<OutputSink> AsUtf8Text(std::unique_ptr<OutputSink> output) {
  return std::make_unique<Utf8TextSink>(std::move(output), false);
}

std::unique_ptr<OutputSink> AsUtf8PrintJob(std::unique_ptr<OutputSink> output) {
  return std::make_unique<Utf8TextSink>(std::move(output), true);
}

}  // namespace quillmark
