#pragma once
// A record layout's lines (field name, label, field rule) and how a record becomes their
// display texts and typed values; the field kinds are in field_kinds.h.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/runtime_fault.h"
#include "reports/field_kinds.h"

namespace quillmark {

// A fixed text field with no NUL in its whole width: the record holding it is damaged.
// The line decoding names the field; the report frame adds the file and the record.
class DamagedRecord : public RuntimeFault {
 public:
  // A text field not yet named: "a text field has no end (no NUL byte)".
  DamagedRecord();
  // The field by its record-layout name: "UserName" gives "its User Name has no end (no
  // NUL byte)".
  explicit DamagedRecord(std::string_view field_name);
  // The same reason, said of record `number` of the data file `file_name`: "USERS.DAT
  // record 17 is damaged".
  DamagedRecord(std::string_view file_name, std::uint64_t number, const DamagedRecord& field);
};

// A record-layout name in words, as a sysop reads it: "UserName" gives "User Name",
// "KBytesUploaded" "K Bytes Uploaded", "Allow300BaudCallers" "Allow 300 Baud Callers".
std::string FieldNameInWords(std::string_view field_name);

// The display text of a field, decided by its rule alone, written at `at` (at most
// MostTextBytes(rule) bytes); returns where it ends. The view, the printed output and the
// exports all form their texts here. `today` is the current date text (MM-DD-YYYY), for
// the rules that compare with it. A fixed text field without its NUL is a DamagedRecord,
// and what was written of it counts for nothing.
inline char* PutField(const FieldRule& rule, std::string_view record, std::string_view today, char* at) {
  return rule.put_text(rule, record, today, at);
}
// The most bytes the text of a field of this rule can take.
constexpr std::size_t MostTextBytes(const FieldRule& rule) { return rule.most_bytes; }

// What a field holds, read from the record bytes by the same offsets and code tables its
// display text comes from, for the programs that read an export. A text is the stored code
// page 437 bytes before the first NUL, a code table's word, or one formed in `room` (at most
// kMostFormedValueBytes). A fixed text field without its NUL is a DamagedRecord, as for
// PutField.
inline FieldValue ValueOfField(const FieldRule& rule, std::string_view record, std::string_view today, char* room) {
  return rule.value_of(rule, record, today, room);
}

// One printed or shown line: a label followed directly by its value. They stay two text
// items, because the line rules of the printer and the screen treat each item whole. The
// label is always one of the program's own constant texts, so it is not copied.
struct ReportLine {
  std::string_view label;
  std::string value;
  bool operator==(const ReportLine&) const = default;
};

// A line of a record layout: the field's name in the record layouts (UserName, CityState:
// the words a batch export uses as its column names; the day's download counters are named
// for the day their stored counts are of, FilesDownloadedOnLastCallDay), the label it is
// shown under and its field's rule.
struct LineLayout {
  std::string_view field_name;
  std::string_view label;
  FieldRule rule;
};

// The value of a line, written at `at` as PutField writes it; a damaged text field is a
// DamagedRecord that names the line's field.
char* PutLineValue(const LineLayout& line, std::string_view record, std::string_view today, char* at);

// The typed value of a line, as ValueOfField reads it; a damaged text field is a
// DamagedRecord that names the line's field.
FieldValue ValueOfLine(const LineLayout& line, std::string_view record, std::string_view today, char* room);

// Decodes every line of a layout; a fault in any field comes before any output. A damaged
// text field is a DamagedRecord that names the field.
std::vector<ReportLine> DecodeLines(std::span<const LineLayout> layout, std::string_view record,
                                    std::string_view today = {});

}  // namespace quillmark
