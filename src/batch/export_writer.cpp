#include "batch/export_writer.h"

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

class CsvWriter : public ExportWriter {
 public:
  explicit CsvWriter(OutputSink& sink) : sink_(sink) {}

  void Begin(std::span<const std::string_view> field_names) override {
    line_.clear();
    for (std::size_t i = 0; i < field_names.size(); ++i) {
      if (i > 0) line_.push_back(',');
      AppendCsvField(line_, field_names[i]);
    }
    EndLine();
  }

  void Write(std::span<const ExportValue> values) override {
    line_.clear();
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) line_.push_back(',');
      const ExportValue& value = values[i];
      switch (value.kind) {
        case ExportValue::Kind::kText: AppendCsvField(line_, value.text); break;
        case ExportValue::Kind::kNumber: line_.append(std::to_string(value.number)); break;
        case ExportValue::Kind::kFlag: line_.append(value.flag ? "true" : "false"); break;
      }
    }
    EndLine();
  }

 private:
  void EndLine() {
    line_.append("\r\n");
    sink_.Write(line_);
  }

  OutputSink& sink_;
  std::string line_;  // reused from record to record
};

class JsonLinesWriter : public ExportWriter {
 public:
  explicit JsonLinesWriter(OutputSink& sink) : sink_(sink) {}

  void Begin(std::span<const std::string_view> field_names) override {
    names_.assign(field_names.begin(), field_names.end());
  }

  void Write(std::span<const ExportValue> values) override {
    // An ordered object keeps the fields in record order, as the CSV columns are.
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < values.size() && i < names_.size(); ++i) {
      const ExportValue& value = values[i];
      auto& slot = record[std::string(names_[i])];
      switch (value.kind) {
        case ExportValue::Kind::kText: slot = value.text; break;
        case ExportValue::Kind::kNumber: slot = value.number; break;
        case ExportValue::Kind::kFlag: slot = value.flag; break;
      }
    }
    // The texts are UTF-8 made by the program itself; anything else is a fault of ours.
    line_ = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
    line_.push_back('\n');
    sink_.Write(line_);
  }

 private:
  OutputSink& sink_;
  std::vector<std::string_view> names_;
  std::string line_;
};

}  // namespace

std::unique_ptr<ExportWriter> MakeExportWriter(ExportFormat format, OutputSink& sink) {
  if (format == ExportFormat::kCsv) return std::make_unique<CsvWriter>(sink);
  return std::make_unique<JsonLinesWriter>(sink);
}

}  // namespace quillmark
