#include "host/utf8_text_sink.h"

#include <langinfo.h>

#include <cstring>
#include <string>
#include <string_view>

#include "base/cp437.h"

namespace quillmark {

namespace {

class Utf8TextSink : public OutputSink {
 public:
  Utf8TextSink(std::unique_ptr<OutputSink> output, bool drops_line_ends_after_form_feeds)
      : output_(std::move(output)), drops_line_ends_after_form_feeds_(drops_line_ends_after_form_feeds) {}

  void SetWatcher(OutputWatcher* watcher) override { output_->SetWatcher(watcher); }

  void Write(std::string_view text) override { output_->Write(Converted(text)); }
  void WriteInBackground(std::string_view text) override { output_->WriteInBackground(Converted(text)); }

  void Close() override {
    std::string end;
    form_.Finish(end);
    if (drops_line_ends_after_form_feeds_) DropLineEndsAfterFormFeeds(end);
    if (!end.empty()) output_->Write(end);
    output_->Close();
  }

  // A report file given up is removed whole: nothing held back matters then.
  void Abandon() override { output_->Abandon(); }
  bool IsTerminal() const override { return output_->IsTerminal(); }
  bool TakesMarkedValues() const override { return true; }

 private:
  const std::string& Converted(std::string_view text) {
    converted_.clear();
    form_.Append(converted_, text);
    if (drops_line_ends_after_form_feeds_) DropLineEndsAfterFormFeeds(converted_);
    return converted_;
  }

  // The form hands on a line end whole (it keeps a carriage return until it sees what
  // follows), so a form feed's line end is in the same text or starts the next one.
  void DropLineEndsAfterFormFeeds(std::string& text) {
    if (text.empty()) return;
    bool last_line_end_dropped = false;
    if (after_form_feed_ && text.starts_with("\r\n")) {
      text.erase(0, 2);
      last_line_end_dropped = text.empty();
    }
    for (std::size_t at = text.find("\f\r\n"); at != std::string::npos; at = text.find("\f\r\n", at + 1)) {
      text.erase(at + 1, 2);
      last_line_end_dropped = at + 1 == text.size();
    }
    // A form feed whose line end is gone already leaves the next text as it is.
    if (!text.empty()) after_form_feed_ = text.back() == '\f' && !last_line_end_dropped;
    else if (last_line_end_dropped) after_form_feed_ = false;
  }

  std::unique_ptr<OutputSink> output_;
  bool drops_line_ends_after_form_feeds_;
  Cp437TextForm form_;
  std::string converted_;  // one write's text, its room kept for the next
  bool after_form_feed_ = false;  // the last text handed on ends with a form feed
};

// UTF-8 text with every character past ASCII as '?'. A character's lead byte becomes the
// '?' and its other bytes go, so a character split between writes needs nothing kept.
class AsciiOnlySink : public OutputSink {
 public:
  explicit AsciiOnlySink(std::unique_ptr<OutputSink> output) : output_(std::move(output)) {}

  void SetWatcher(OutputWatcher* watcher) override { output_->SetWatcher(watcher); }

  void Write(std::string_view text) override { output_->Write(Ascii(text)); }
  void WriteInBackground(std::string_view text) override { output_->WriteInBackground(Ascii(text)); }

  void Close() override { output_->Close(); }
  void Abandon() override { output_->Abandon(); }
  bool IsTerminal() const override { return output_->IsTerminal(); }

 private:
  const std::string& Ascii(std::string_view text) {
    ascii_.clear();
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x80) {
        ascii_ += c;
      } else if (byte >= 0xC0) {
        ascii_ += '?';
      }
    }
    return ascii_;
  }

  std::unique_ptr<OutputSink> output_;
  std::string ascii_;  // one write's text, its room kept for the next
};

}  // namespace

bool LocaleIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

std::unique_ptr<OutputSink> AsTerminalText(std::unique_ptr<OutputSink> output) {
  return AsUtf8Text(AsTerminalUtf8(std::move(output)));
}

std::unique_ptr<OutputSink> AsTerminalUtf8(std::unique_ptr<OutputSink> output) {
  if (LocaleIsUtf8()) return output;
  return std::make_unique<AsciiOnlySink>(std::move(output));
}

std::unique_ptr<OutputSink> AsUtf8Text(std::unique_ptr<OutputSink> output) {
  return std::make_unique<Utf8TextSink>(std::move(output), false);
}

std::unique_ptr<OutputSink> AsUtf8PrintJob(std::unique_ptr<OutputSink> output) {
  return std::make_unique<Utf8TextSink>(std::move(output), true);
}

}  // namespace quillmark
