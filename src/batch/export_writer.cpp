#include "batch/export_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/runtime_fault.h"
#include "batch/export_row_form.h"
#include "batch/export_text.h"
#include "batch/export_text_forms.h"

namespace quillmark {

std::string_view ColumnTypeName(ColumnType type) {
  switch (type) {
    case ColumnType::kInteger: return "integer";
    case ColumnType::kBoolean: return "boolean";
    case ColumnType::kText: return "text";
    case ColumnType::kDate: return "date";
    case ColumnType::kDateTime: return "date-time";
    case ColumnType::kTime: return "time";
  }
  return "text";
}

bool LooksLikeAFormula(std::string_view utf8) {
  // A spreadsheet that trims blanks (and no-break spaces) looks at what follows them.
  constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
  while (!utf8.empty()) {
    if (utf8.front() == ' ') {
      utf8.remove_prefix(1);
    } else if (utf8.starts_with(kNoBreakSpace)) {
      utf8.remove_prefix(kNoBreakSpace.size());
    } else {
      break;
    }
  }
  if (utf8.empty()) return false;
  const char first = utf8.front();
  return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\r';
}

void CheckRowWidth(std::size_t values, std::size_t columns) {
  if (values != columns) {
    throw RuntimeFault("an export row is malformed", "it has " + std::to_string(values) + " fields, its header " +
                                                         std::to_string(columns));
  }
}

namespace {

// The most bytes a row of these values takes in CSV or JSON, beside the names: a text in
// its form with the slack after it, a number, a word.
std::size_t MostRowBytes(std::span<const ExportValue> values) {
  std::size_t most = 4;
  for (const ExportValue& value : values) most += MostTextFormBytes(value.text.size()) + kTextFormSlackBytes + 21;
  return most;
}

char* PutNumber(long long value, char* at) { return std::to_chars(at, at + 21, value).ptr; }
char* PutWord(std::string_view word, char* at) { return std::copy(word.begin(), word.end(), at); }

class CsvWriter : public ExportWriter {
 public:
  CsvWriter(OutputSink& sink, TextExportOptions options) : out_(sink), options_(options) {}

  void Begin(std::span<const ColumnHead> columns) override {
    columns_ = columns.size();
    if (!options_.csv_header) return;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) out_.Append(",");
      char* at = out_.Room(MostTextFormBytes(columns[i].name.size()) + kTextFormSlackBytes);
      out_.Used(PutCsvText(columns[i].name, options_.formula_guard, at));
    }
    EndLine();
  }

  void Write(std::span<const ExportValue> values) override {
    CheckRowWidth(values.size(), columns_);
    // One room for the whole row, written straight into it.
    char* at = out_.Room(MostRowBytes(values));
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) *at++ = ',';
      const ExportValue& value = values[i];
      switch (value.kind) {
        case ExportValue::Kind::kNull: break;
        case ExportValue::Kind::kText: at = PutCsvText(value.text, options_.formula_guard, at); break;
        case ExportValue::Kind::kNumber: at = PutNumber(value.number, at); break;
        case ExportValue::Kind::kFlag: at = PutWord(value.flag ? "true" : "false", at); break;
      }
    }
    *at++ = '\r';
    *at++ = '\n';
    out_.Used(at);
    out_.LineDone();
  }

  void WriteRecord(ExportRecordValues& values, const StoredRecord& stored) override {
    CheckRowWidth(values.Columns().size(), columns_);
    if (!rows_) rows_.emplace(values.Columns(), RowForm::kCsv, options_.formula_guard);
    char* at = rows_->Put(values, stored, out_.Room(rows_->MostBytes(stored) + 2));
    *at++ = '\r';
    *at++ = '\n';
    out_.Used(at);
    out_.LineDone();
  }

  void Finish() override { out_.Flush(); }

 private:
  void EndLine() {
    out_.Append("\r\n");
    out_.LineDone();
  }

  ExportText out_;
  TextExportOptions options_;
  std::size_t columns_ = 0;
  std::optional<ExportRowForm> rows_;  // made for the columns of the first record
};

// Objects of one record each. The library writes every name; the line is joined from
// those and the values, so no object of the whole record is built and torn down for each
// of a million records.
class JsonWriter : public ExportWriter {
 public:
  // `array`: one JSON array of the objects; else one object a line.
  JsonWriter(OutputSink& sink, bool array) : out_(sink), array_(array) {}

  void Begin(std::span<const ColumnHead> columns) override {
    keys_.clear();
    key_bytes_.clear();
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::string key = (i == 0 ? "{" : ",") + Dumped(nlohmann::json(std::string(columns[i].name))) + ":";
      keys_.push_back({key_bytes_.size(), key.size()});
      key_bytes_ += key;
    }
    keys_bytes_ = key_bytes_.size();
    key_bytes_.append(kPiece, ' ');  // the last name's pieces read no further
  }

  void Write(std::span<const ExportValue> values) override {
    CheckRowWidth(values.size(), keys_.size());
    char* at = out_.Room(MostRowBytes(values) + keys_bytes_ + kPiece + 4);
    if (array_) at = PutWord(written_any_ ? ",\n" : "[\n", at);
    written_any_ = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
      at = PutKey(i, at);
      const ExportValue& value = values[i];
      switch (value.kind) {
        case ExportValue::Kind::kNull: at = PutWord("null", at); break;
        case ExportValue::Kind::kText: at = PutJsonText(value.text, at); break;
        case ExportValue::Kind::kNumber: at = PutNumber(value.number, at); break;
        case ExportValue::Kind::kFlag: at = PutWord(value.flag ? "true" : "false", at); break;
      }
    }
    at = PutWord(values.empty() ? "{}" : "}", at);
    if (!array_) *at++ = '\n';
    out_.Used(at);
    out_.LineDone();
  }

  void WriteRecord(ExportRecordValues& values, const StoredRecord& stored) override {
    CheckRowWidth(values.Columns().size(), keys_.size());
    if (!rows_) rows_.emplace(values.Columns(), RowForm::kJson, false);
    char* at = out_.Room(rows_->MostBytes(stored) + 3);
    if (array_) at = PutWord(written_any_ ? ",\n" : "[\n", at);
    at = rows_->Put(values, stored, at);
    written_any_ = true;  // only once the row is whole: a damaged record writes nothing
    if (!array_) *at++ = '\n';
    out_.Used(at);
    out_.LineDone();
  }

  void Finish() override {
    if (array_) out_.Append(written_any_ ? "\n]\n" : "[]\n");
    out_.Flush();
  }

 private:
  // The texts are UTF-8 made by the program itself; anything else is a fault of ours.
  static std::string Dumped(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
  }

  // A name is copied in whole pieces of this size (a copy of a known size takes no call):
  // the bytes copied past its end are written over by what follows it.
  static constexpr std::size_t kPiece = 16;

  char* PutKey(std::size_t column, char* at) const {
    const char* from = key_bytes_.data() + keys_[column].first;
    const std::size_t length = keys_[column].second;
    for (std::size_t done = 0; done < length; done += kPiece) std::memcpy(at + done, from + done, kPiece);
    return at + length;
  }

  ExportText out_;
  bool array_;
  bool written_any_ = false;
  // Each name written once, one after the other: `{"Record":`, `,"UserName":`; for each
  // column where its name starts in them and its length.
  std::string key_bytes_;
  std::vector<std::pair<std::size_t, std::size_t>> keys_;
  std::size_t keys_bytes_ = 0;
  std::optional<ExportRowForm> rows_;  // made for the columns of the first record
};

}  // namespace

void AppendCsvText(std::string& line, std::string_view cp437, bool formula_guard) {
  const std::size_t start = line.size();
  line.resize(start + MostTextFormBytes(cp437.size()) + kTextFormSlackBytes);
  line.resize(static_cast<std::size_t>(PutCsvText(cp437, formula_guard, line.data() + start) - line.data()));
}

std::unique_ptr<ExportWriter> MakeTextExportWriter(ExportFormat format, OutputSink& sink, TextExportOptions options) {
  switch (format) {
    case ExportFormat::kCsv:
      return std::make_unique<CsvWriter>(sink, options);
    case ExportFormat::kJsonLines:
      return std::make_unique<JsonWriter>(sink, false);
    case ExportFormat::kJson:
      return std::make_unique<JsonWriter>(sink, true);
    case ExportFormat::kSqlite:
    case ExportFormat::kHtml:
      break;
  }
  throw std::invalid_argument("SQLite and HTML have writers of their own");
}

}  // namespace quillmark
