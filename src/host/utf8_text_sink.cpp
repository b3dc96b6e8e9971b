#include "host/utf8_text_sink.h"

#include <string>
#include <string_view>

#include "base/cp437.h"

namespace quillmark {

namespace {

class Utf8TextSink : public OutputSink {
 public:
  explicit Utf8TextSink(std::unique_ptr<OutputSink> output) : output_(std::move(output)) {}

  void SetWatcher(OutputWatcher* watcher) override { output_->SetWatcher(watcher); }

  void Write(std::string_view text) override {
    converted_.clear();
    form_.Append(converted_, text);
    output_->Write(converted_);
  }

  void Close() override {
    std::string end;
    form_.Finish(end);
    if (!end.empty()) output_->Write(end);
    output_->Close();
  }

 private:
  std::unique_ptr<OutputSink> output_;
  Cp437TextForm form_;
  std::string converted_;  // one write's text, its room kept for the next
};

}  // namespace

std::unique_ptr<OutputSink> AsUtf8Text(std::unique_ptr<OutputSink> output) {
  return std::make_unique<Utf8TextSink>(std::move(output));
}

}  // namespace quillmark
