#include "batch/export_writer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace quillmark {

void AppendCsvField(std::string& line, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    line.append(text);
    return;
  }
  line.push_back('"');
  for (const char c : text) {
    if (c == '"') line.push_back('"');
    line.push_back(c);
  }
  line.push_back('"');
}

namespace {

// The lines of an export on their way to the sink, in blocks of about this size.
class HeldLines {
 public:
  explicit HeldLines(OutputSink& sink) : sink_(sink) { held_.reserve(kBlockSize + 4096); }

  std::string& Text() { return held_; }
  // After each line: a full block goes out.
  void LineDone() {
    if (held_.size() >= kBlockSize) Flush();
  }
  void Flush() {
    if (held_.empty()) return;
    sink_.Write(held_);
    held_.clear();
  }

 private:
  static constexpr std::size_t kBlockSize = 256 * 1024;
  OutputSink& sink_;
  std::string held_;
};

class CsvWriter : public ExportWriter {
 public:
  explicit CsvWriter(OutputSink& sink) : out_(sink) {}

  void Begin(std::span<const std::string_view> field_names) override {
    std::string& text = out_.Text();
    for (std::size_t i = 0; i < field_names.size(); ++i) {
      if (i > 0) text.push_back(',');
      AppendCsvField(text, field_names[i]);
    }
    EndLine();
  }

  void Write(std::span<const ExportValue> values) override {
    std::string& text = out_.Text();
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) text.push_back(',');
      const ExportValue& value = values[i];
      switch (value.kind) {
        case ExportValue::Kind::kText: AppendCsvField(text, value.text); break;
        case ExportValue::Kind::kNumber: text.append(std::to_string(value.number)); break;
        case ExportValue::Kind::kFlag: text.append(value.flag ? "true" : "false"); break;
      }
    }
    EndLine();
  }

  void Finish() override { out_.Flush(); }

 private:
  void EndLine() {
    out_.Text().append("\r\n");
    out_.LineDone();
  }

  HeldLines out_;
};

// One object a line. The library writes every name and text (escapes and all); the line
// is joined from those pieces, so no object of the whole record is built and torn down
// for each of a million records.
class JsonLinesWriter : public ExportWriter {
 public:
  explicit JsonLinesWriter(OutputSink& sink) : out_(sink) {}

  void Begin(std::span<const std::string_view> field_names) override {
    keys_.clear();
    for (std::size_t i = 0; i < field_names.size(); ++i) {
      keys_.push_back((i == 0 ? "{" : ",") + Dumped(nlohmann::json(std::string(field_names[i]))) + ":");
    }
  }

  void Write(std::span<const ExportValue> values) override {
    std::string& text = out_.Text();
    for (std::size_t i = 0; i < values.size() && i < keys_.size(); ++i) {
      text += keys_[i];
      const ExportValue& value = values[i];
      switch (value.kind) {
        case ExportValue::Kind::kText:
          if (NeedsNoEscape(value.text)) {
            // Most texts of a board hold nothing that JSON escapes: quoted as they are.
            text += '"';
            text += value.text;
            text += '"';
          } else {
            text_.get_ref<std::string&>() = value.text;
            text += Dumped(text_);
          }
          break;
        case ExportValue::Kind::kNumber: text += std::to_string(value.number); break;
        case ExportValue::Kind::kFlag: text += value.flag ? "true" : "false"; break;
      }
    }
    text += values.empty() ? "{}\n" : "}\n";
    out_.LineDone();
  }

  void Finish() override { out_.Flush(); }

 private:
  // No quote, no backslash, no control character: JSON takes the text unchanged (it is
  // well-formed UTF-8, made by the program itself).
  static bool NeedsNoEscape(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
      return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
  }

  // The texts are UTF-8 made by the program itself; anything else is a fault of ours.
  static std::string Dumped(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
  }

  HeldLines out_;
  std::vector<std::string> keys_;  // each name written once: `{"UserName":`, `,"Alias":`
  nlohmann::json text_ = std::string();  // a string value, reused
};

}  // namespace

std::unique_ptr<ExportWriter> MakeExportWriter(ExportFormat format, OutputSink& sink) {
  if (format == ExportFormat::kCsv) return std::make_unique<CsvWriter>(sink);
  return std::make_unique<JsonLinesWriter>(sink);
}

}  // namespace quillmark
