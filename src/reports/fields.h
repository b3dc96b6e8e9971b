#pragma once
// The field types shared by every record layout, and how each becomes display text.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/number_text.h"
#include "base/runtime_fault.h"

namespace quillmark {

inline constexpr std::string_view kPasswordMask = "********";

std::int16_t Int16At(std::string_view record, std::size_t offset);
std::uint16_t UInt16At(std::string_view record, std::size_t offset);
std::int32_t Int32At(std::string_view record, std::size_t offset);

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

struct CodeWord {
  long long value;
  std::string_view text;
};

// What a field's display text is made of, so a record layout can be written as a table.
struct FieldRule {
  enum class Kind {
    kFixedText,
    kRawText,
    kInt16Number,
    kInt32Number,
    kYesIfOne,
    kYesIfZero,
    kYesIfNonzero,
    kPasswordMask,
    kInt16Code,   // `codes`, else `otherwise`, else the short number text
    kUInt16Code,  // over the unsigned value; an unlisted value gives its bare digits
    kTextOrOtherwise,  // a fixed text, or `otherwise` when it is empty
    // A counter of the day (16 or 32 bits by its width) as its short number text, when the
    // day of the month of the MM-DD date at `day_offset` is today's; else 0.
    kSameDayCount,
  };
  Kind kind;
  std::size_t offset = 0;
  std::size_t width = 0;
  std::span<const CodeWord> codes = {};
  std::string_view otherwise = {};  // empty: the short number text of an unlisted value
  std::size_t day_offset = 0;
  // The most bytes its text can take, worked out when the rule is made (field:: below).
  std::size_t most_bytes = 0;
};

namespace field {
constexpr std::size_t LongestText(std::span<const CodeWord> codes, std::string_view otherwise) {
  std::size_t most = otherwise.size();
  for (const CodeWord& code : codes) most = code.text.size() > most ? code.text.size() : most;
  return most;
}
constexpr std::size_t AtLeast(std::size_t most, std::size_t bytes) { return most > bytes ? most : bytes; }

// A rule with the most bytes of its text filled in.
constexpr FieldRule Made(FieldRule rule) {
  using Kind = FieldRule::Kind;
  switch (rule.kind) {
    case Kind::kFixedText:
    case Kind::kRawText: rule.most_bytes = rule.width; break;
    case Kind::kTextOrOtherwise: rule.most_bytes = AtLeast(rule.width, rule.otherwise.size()); break;
    case Kind::kYesIfOne:
    case Kind::kYesIfZero:
    case Kind::kYesIfNonzero: rule.most_bytes = 3; break;  // "Yes"
    case Kind::kPasswordMask: rule.most_bytes = kPasswordMask.size(); break;
    case Kind::kInt16Code:
    case Kind::kUInt16Code: rule.most_bytes = AtLeast(LongestText(rule.codes, rule.otherwise), kMostNumberTextBytes); break;
    case Kind::kInt16Number:
    case Kind::kInt32Number:
    case Kind::kSameDayCount: rule.most_bytes = kMostNumberTextBytes; break;
  }
  return rule;
}

constexpr FieldRule Text(std::size_t offset, std::size_t width) { return Made({FieldRule::Kind::kFixedText, offset, width}); }
constexpr FieldRule Raw(std::size_t offset, std::size_t width) { return Made({FieldRule::Kind::kRawText, offset, width}); }
constexpr FieldRule Number16(std::size_t offset) { return Made({FieldRule::Kind::kInt16Number, offset, 2}); }
constexpr FieldRule Number32(std::size_t offset) { return Made({FieldRule::Kind::kInt32Number, offset, 4}); }
constexpr FieldRule YesIfOne(std::size_t offset) { return Made({FieldRule::Kind::kYesIfOne, offset, 2}); }
constexpr FieldRule YesIfZero(std::size_t offset) { return Made({FieldRule::Kind::kYesIfZero, offset, 2}); }
constexpr FieldRule YesIfNonzero(std::size_t offset) { return Made({FieldRule::Kind::kYesIfNonzero, offset, 2}); }
constexpr FieldRule Password() { return Made({FieldRule::Kind::kPasswordMask}); }
constexpr FieldRule Code16(std::size_t offset, std::span<const CodeWord> codes, std::string_view otherwise = {}) {
  return Made({FieldRule::Kind::kInt16Code, offset, 2, codes, otherwise});
}
constexpr FieldRule CodeU16(std::size_t offset, std::span<const CodeWord> codes, std::string_view otherwise = {}) {
  return Made({FieldRule::Kind::kUInt16Code, offset, 2, codes, otherwise});
}
constexpr FieldRule TextOr(std::size_t offset, std::size_t width, std::string_view otherwise) {
  return Made({FieldRule::Kind::kTextOrOtherwise, offset, width, {}, otherwise});
}
constexpr FieldRule SameDayCount(std::size_t offset, std::size_t width, std::size_t day_offset) {
  return Made({FieldRule::Kind::kSameDayCount, offset, width, {}, {}, day_offset});
}
}  // namespace field

// The most bytes the text of a field of this rule can take.
constexpr std::size_t MostTextBytes(const FieldRule& rule) { return rule.most_bytes; }
// The display text of a field, decided by its rule alone, written at `at` (at most
// MostTextBytes(rule) bytes); returns where it ends. The view, the printed output and the
// exports all form their texts here. `today` is the current date text (MM-DD-YYYY), for
// the rules that compare with it. A fixed text field without its NUL is a DamagedRecord,
// and what was written of it counts for nothing.
char* PutField(const FieldRule& rule, std::string_view record, std::string_view today, char* at);

// What a field holds, read from the record bytes by the same offsets and code tables its
// display text comes from, for the programs that read an export. A text is the stored code
// page 437 bytes before the first NUL; it points into the record or at a code table's word.
struct FieldValue {
  enum class Kind : std::uint8_t {
    kText,          // a text field's bytes (a raw text's up to its first NUL)
    kNumber,        // a number, or a counter of the day
    kFlag,          // the line's Yes (true) or No
    kCodeWord,      // a listed code's word, or the word of every unlisted one
    kUnlistedCode,  // a stored code that has no word: `number` holds it
    kNone,          // nothing to say: the password, which no value carries
  };
  Kind kind = Kind::kNone;
  bool flag = false;
  long long number = 0;
  std::string_view text = {};
  bool operator==(const FieldValue&) const = default;
};

// The value of a field by its rule alone; a fixed text field without its NUL is a
// DamagedRecord, as for PutField.
FieldValue ValueOfField(const FieldRule& rule, std::string_view record, std::string_view today);

// What a line's value means beyond its field rule, for the exports: which way a flag
// reads, which codes are flags, letters or numbers, which texts are dates.
enum class ValueRule : std::uint8_t {
  kAsTheRule,       // the rule's own value
  kOppositeFlag,    // true where the line shows No: its name says the opposite of the line
                    // (SkipWaitingMsgCheck under "Check for Waiting Msgs")
  kFlagIfListed,    // a code of two words as a flag, true for the listed value (PageBell:
                    // 1 is On; NoPrivatePosts: 1 is No under "Allow Private Posts")
  kFlagIfUnlisted,  // true for every other value (ChatUnavailable: 0 is Available)
  kLetterCode,      // a code that is a letter's character code: an unlisted one is its
                    // letter ("z"), 0 none at all
  kNumberCode,      // a code whose words are its own digits: the stored number (baud rates)
  kPastDate,        // a stored MM-DD-YY date that cannot lie ahead (a birth, a first call)
  kPastDateTime,    // the same followed by " HH:MM" (the last call)
  kDateAhead,       // a stored MM-DD-YY date that may lie up to 20 years ahead (an expiry)
};

// One printed or shown line: a label followed directly by its value. They stay two text
// items, because the line rules of the printer and the screen treat each item whole. The
// label is always one of the program's own constant texts, so it is not copied.
struct ReportLine {
  std::string_view label;
  std::string value;
  bool operator==(const ReportLine&) const = default;
};

// A line of a record layout: the field's name in the record layouts (UserName, CityState:
// the words a batch export uses as its column names), the label it is shown under and how
// its value is decoded.
struct LineLayout {
  std::string_view field_name;
  std::string_view label;
  FieldRule rule;
  ValueRule value = ValueRule::kAsTheRule;
};

// The value of a line, written at `at` as PutField writes it; a damaged text field is a
// DamagedRecord that names the line's field.
char* PutLineValue(const LineLayout& line, std::string_view record, std::string_view today, char* at);

// The value of a line: its field's value, read as its value rule says (a flag the right
// way round, a two-word code as a flag); a damaged text field is a DamagedRecord that names
// the line's field. The date rules leave the stored text as it is: the export forms dates.
FieldValue ValueOfLine(const LineLayout& line, std::string_view record, std::string_view today);

// Decodes every line of a layout; a fault in any field comes before any output. A damaged
// text field is a DamagedRecord that names the field.
std::vector<ReportLine> DecodeLines(std::span<const LineLayout> layout, std::string_view record,
                                    std::string_view today = {});

}  // namespace quillmark
