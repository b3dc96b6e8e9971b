#pragma once
// The two export forms of decoded records: CSV (RFC 4180: a header row of the field names,
// texts quoted where they must be, quotes doubled, CR LF line ends) and JSON Lines (one
// object a record, one record a line). Both stream: one record is held at a time.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/output_sink.h"

namespace quillmark {

// One field of an exported record, typed for the tools that read it.
struct ExportValue {
  enum class Kind { kText, kNumber, kFlag };
  Kind kind = Kind::kText;
  std::string text;  // kText: UTF-8
  long long number = 0;
  bool flag = false;

  static ExportValue Text(std::string utf8) { return {Kind::kText, std::move(utf8)}; }
  static ExportValue Number(long long value) { return {Kind::kNumber, {}, value}; }
  static ExportValue Flag(bool value) { return {Kind::kFlag, {}, 0, value}; }
  bool operator==(const ExportValue&) const = default;
};

enum class ExportFormat { kCsv, kJsonLines };

class ExportWriter {
 public:
  virtual ~ExportWriter() = default;
  // Once, before the first record: the field names in the order every record gives them.
  virtual void Begin(std::span<const std::string_view> field_names) = 0;
  // One record, a value for each name given to Begin.
  virtual void Write(std::span<const ExportValue> values) = 0;
  // Hands the sink what is still held; before the sink is closed. Lines are held and
  // written in large blocks, as a million one-line writes would cost more than the rest.
  virtual void Finish() = 0;
};

// Writes to `sink`, which must outlive the writer.
std::unique_ptr<ExportWriter> MakeExportWriter(ExportFormat format, OutputSink& sink);

// One CSV field: as it is, or in double quotes with its quotes doubled where it holds a
// comma, a quote, a CR or an LF.
void AppendCsvField(std::string& line, std::string_view text);

}  // namespace quillmark
