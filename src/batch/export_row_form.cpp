#include "batch/export_row_form.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "base/number_text.h"
#include "batch/stored_values.h"
#include "reports/fields.h"

namespace quillmark {

// What the routines of one row share: today's date for the centuries of the stored dates,
// the dates that could not be read, room for a value a rule forms.
struct ExportRowForm::RowState {
  explicit RowState(const CalendarDate& date) : today(date) {}
  const CalendarDate& today;
  std::uint64_t unreadable_dates = 0;
  char room[kMostFormedValueBytes];
};

namespace {

using Column = ExportRowForm::Column;
using RowState = ExportRowForm::RowState;
using Kind = ExportValue::Kind;

// A name is copied in whole pieces of this size (a copy of a known size takes no call):
// the bytes copied past its end are written over by what follows it.
constexpr std::size_t kKeyPiece = 16;

char* PutWord(std::string_view word, char* at) {
  std::memcpy(at, word.data(), word.size());
  return at + word.size();
}
// The digits, two a step from a table of pairs, after a "-" for a negative number.
char* PutNumber(long long value, char* at) {
  *at = '-';
  at += value < 0;
  return PutDigits(value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value),
                   at);
}
char* PutFlag(bool value, char* at) { return value ? PutWord("true", at) : PutWord("false", at); }

// Each form: how a value of each kind is written, and whether an ISO date is formed in
// its place (between OpenDate and CloseDate) or handed on as a text.
struct Csv {
  static constexpr bool kDateInPlace = true;
  static char* Text(std::string_view cp437, const Column& column, char* at) {
    return PutCsvText(cp437, column.formula_guard, at);
  }
  static char* FieldText(std::string_view field, const Column& column, char* at, bool& ended) {
    return PutCsvFieldText(field, column.formula_guard, at, ended);
  }
  static char* Null(char* at) { return at; }
  static char* Number(long long value, char* at) { return PutNumber(value, at); }
  static char* Flag(bool value, char* at) { return PutFlag(value, at); }
  static char* OpenDate(char* at) { return at; }
  static char* CloseDate(char* end) { return end; }
};

struct Json {
  static constexpr bool kDateInPlace = true;
  static char* Text(std::string_view cp437, const Column&, char* at) { return PutJsonText(cp437, at); }
  static char* FieldText(std::string_view field, const Column&, char* at, bool& ended) {
    return PutJsonFieldText(field, at, ended);
  }
  static char* Null(char* at) { return PutWord("null", at); }
  static char* Number(long long value, char* at) { return PutNumber(value, at); }
  static char* Flag(bool value, char* at) { return PutFlag(value, at); }
  static char* OpenDate(char* at) {
    *at = '"';
    return at + 1;
  }
  static char* CloseDate(char* end) {
    *end = '"';
    return end + 1;
  }
};

// A table row's cells: a number to the right, a flag as the report's Yes or No, a date in
// the element that says it is one, shown with a blank for the T.
struct Html {
  static constexpr bool kDateInPlace = false;
  static char* Text(std::string_view cp437, const Column& column, char* at) {
    const ColumnType type = column.column.type;
    if (type != ColumnType::kDate && type != ColumnType::kDateTime) {
      return PutWord("</td>", PutHtmlText(cp437, PutWord("<td>", at)));
    }
    at = PutWord("\">", PutHtmlText(cp437, PutWord("<td><time datetime=\"", at)));
    char* const shown = at;
    at = PutHtmlText(cp437, at);
    std::replace(shown, at, 'T', ' ');
    return PutWord("</time></td>", at);
  }
  // A text column's (never a date's).
  static char* FieldText(std::string_view field, const Column&, char* at, bool& ended) {
    return PutWord("</td>", PutHtmlFieldText(field, PutWord("<td>", at), ended));
  }
  static char* Null(char* at) { return PutWord("<td></td>", at); }
  static char* Number(long long value, char* at) {
    return PutWord("</td>", PutNumber(value, PutWord("<td class=\"n\">", at)));
  }
  static char* Flag(bool value, char* at) { return PutWord(value ? "<td>Yes</td>" : "<td>No</td>", at); }
};

template <typename Form>
char* PutValue(const ExportValue& value, const Column& column, char* at) {
  switch (value.kind) {
    case Kind::kNull: return Form::Null(at);
    case Kind::kText: return Form::Text(value.text, column, at);
    case Kind::kNumber: return Form::Number(value.number, at);
    case Kind::kFlag: return Form::Flag(value.flag, at);
  }
  return at;
}

FieldValue LineValue(const Column& column, const StoredRecord& stored, RowState& state) {
  return ValueOfField(column.column.line->rule, stored.record, stored.today, state.room);
}

template <typename Form>
char* PutRecordNumber(const Column&, const StoredRecord& stored, RowState&, char* at) {
  return Form::Number(static_cast<long long>(stored.at.number), at);
}

// Each type's routine writes the kind of value its rules give straight away; any other
// kind goes the general way.
// A stored text is read from its field, checked and copied in one pass.
template <typename Form>
char* PutLineText(const Column& column, const StoredRecord& stored, RowState& state, char* at) {
  const FieldRule& rule = column.column.line->rule;
  if (rule.value_text != StoredText::kNone) {
    // The bytes of the field inside the record: a short record reads as NULs after it.
    const std::string_view field = stored.record.substr(std::min(rule.offset, stored.record.size()), rule.width);
    bool ended = false;
    at = Form::FieldText(field, column, at, ended);
    if (!ended && field.size() == rule.width && rule.value_text == StoredText::kFixed) throw DamagedRecord();
    return at;
  }
  const FieldValue value = LineValue(column, stored, state);
  return value.kind == Kind::kText ? Form::Text(value.text, column, at) : PutValue<Form>(value, column, at);
}

// A value that is the number or flag stored in the field's bytes, read straight from them.
template <typename Form, std::int64_t (*kRead)(std::string_view, std::size_t)>
char* PutStoredNumber(const Column& column, const StoredRecord& stored, RowState&, char* at) {
  return Form::Number(kRead(stored.record, column.column.line->rule.offset), at);
}

template <typename Form, StoredFlag kFlag>
char* PutStoredFlag(const Column& column, const StoredRecord& stored, RowState&, char* at) {
  return Form::Flag(FlagOf<kFlag>(static_cast<std::int16_t>(StoredInt16(stored.record, column.column.line->rule.offset))), at);
}

template <typename Form>
char* PutLineNumber(const Column& column, const StoredRecord& stored, RowState& state, char* at) {
  const FieldValue value = LineValue(column, stored, state);
  return value.kind == Kind::kNumber ? Form::Number(value.number, at) : PutValue<Form>(value, column, at);
}

template <typename Form>
char* PutLineFlag(const Column& column, const StoredRecord& stored, RowState& state, char* at) {
  const FieldValue value = LineValue(column, stored, state);
  return value.kind == Kind::kFlag ? Form::Flag(value.flag, at) : PutValue<Form>(value, column, at);
}

// A stored date as ISO 8601, formed in place; one that cannot be read is null, and
// counted unless it is empty (no date at all).
template <typename Form>
char* PutLineDate(const Column& column, const StoredRecord& stored, RowState& state, char* at) {
  const FieldValue value = LineValue(column, stored, state);
  if (value.kind != Kind::kText) return PutValue<Form>(value, column, at);
  const StoredDateKind kind = column.column.line->rule.date;
  if constexpr (Form::kDateInPlace) {
    if (char* const end = PutIsoDate(value.text, kind, state.today, Form::OpenDate(at))) return Form::CloseDate(end);
  } else {
    char iso[kMostIsoDateBytes];
    if (const char* const end = PutIsoDate(value.text, kind, state.today, iso)) {
      return Form::Text({iso, static_cast<std::size_t>(end - iso)}, column, at);
    }
  }
  if (!value.text.empty()) ++state.unreadable_dates;
  return Form::Null(at);
}

template <typename Form>
char* PutTableValue(const Column& column, const StoredRecord& stored, RowState&, char* at) {
  const std::size_t place = column.column.table_value;
  const ExportValue value =
      place < stored.row.size() ? column.column.table_column->value_of(stored.row[place]) : ExportValue();
  return PutValue<Form>(value, column, at);
}

// A code column's value copied from the form made for its code; another code the way the
// column's type goes.
char* PutCodeForm(const Column& column, const StoredRecord& stored, RowState& state, char* at) {
  const FieldRule& rule = column.column.line->rule;
  const std::int64_t code = rule.value_code == StoredNumber::kSigned ? StoredInt16(stored.record, rule.offset)
                                                                     : StoredUInt16(stored.record, rule.offset);
  for (const ExportRowForm::CodeForm& form : column.code_forms) {
    if (form.code == code) {
      std::memcpy(at, form.bytes.data(), form.bytes.size());
      return at + form.length;
    }
  }
  return column.general(column, stored, state, at);
}

// The forms of a code column's listed codes, each made by the column's own routine from a
// record that holds that code alone (its value depends on nothing else).
std::vector<ExportRowForm::CodeForm> CodeFormsOf(const Column& column) {
  const FieldRule& rule = column.column.line->rule;
  const bool is_signed = rule.value_code == StoredNumber::kSigned;
  std::vector<ExportRowForm::CodeForm> forms;
  for (const CodeWord& word : rule.codes) {
    if (word.value < (is_signed ? INT16_MIN : 0) || word.value > (is_signed ? INT16_MAX : UINT16_MAX)) continue;
    std::string record(rule.offset + 2, '\0');
    record[rule.offset] = static_cast<char>(word.value & 0xFF);
    record[rule.offset + 1] = static_cast<char>((word.value >> 8) & 0xFF);
    const CalendarDate no_date = {1980, 1, 1};
    RowState state(no_date);
    std::array<char, 512> formed{};
    const char* const end = column.general(column, {.record = record}, state, formed.data());
    ExportRowForm::CodeForm form{.code = word.value, .bytes = {}, .length = static_cast<std::size_t>(end - formed.data())};
    if (form.length > form.bytes.size()) continue;
    std::memcpy(form.bytes.data(), formed.data(), form.length);
    forms.push_back(form);
  }
  return forms;
}

template <typename Form>
ExportRowForm::PutColumn RoutineOf(const ExportColumn& column) {
  if (column.source == ExportColumn::Source::kRecordNumber) return PutRecordNumber<Form>;
  if (column.source == ExportColumn::Source::kTableValue) return PutTableValue<Form>;
  const FieldRule& rule = column.line->rule;
  if (column.type == ColumnType::kInteger) {
    switch (rule.value_number) {
      case StoredNumber::kSigned:
        return rule.width == 4 ? PutStoredNumber<Form, StoredInt32> : PutStoredNumber<Form, StoredInt16>;
      case StoredNumber::kUnsigned16: return PutStoredNumber<Form, StoredUInt16>;
      case StoredNumber::kNone: break;
    }
  }
  if (column.type == ColumnType::kBoolean) {
    switch (rule.value_flag) {
      case StoredFlag::kOne: return PutStoredFlag<Form, StoredFlag::kOne>;
      case StoredFlag::kZero: return PutStoredFlag<Form, StoredFlag::kZero>;
      case StoredFlag::kNonzero: return PutStoredFlag<Form, StoredFlag::kNonzero>;
      case StoredFlag::kNone: break;
    }
  }
  switch (column.type) {
    case ColumnType::kInteger: return PutLineNumber<Form>;
    case ColumnType::kBoolean: return PutLineFlag<Form>;
    case ColumnType::kText: return PutLineText<Form>;
    case ColumnType::kDate:
    case ColumnType::kDateTime:
    case ColumnType::kTime: return PutLineDate<Form>;
  }
  return PutLineText<Form>;
}

bool IsDateOrTime(ColumnType type) {
  return type == ColumnType::kDate || type == ColumnType::kDateTime || type == ColumnType::kTime;
}

// The most bytes a column's value takes, beside its name or comma.
std::size_t MostValueBytes(const ExportColumn& column, RowForm form) {
  std::size_t stored = std::max(kMostFormedValueBytes, kMostIsoDateBytes);
  if (column.line) stored = std::max({stored, column.line->rule.width, column.line->rule.most_bytes});
  return ExportRowForm::MostFormBytes(stored, form);
}

ExportRowForm::PutColumn RoutineIn(RowForm form, const ExportColumn& column) {
  switch (form) {
    case RowForm::kCsv: return RoutineOf<Csv>(column);
    case RowForm::kJson: return RoutineOf<Json>(column);
    case RowForm::kHtml: return RoutineOf<Html>(column);
  }
  return RoutineOf<Csv>(column);
}

}  // namespace

std::size_t ExportRowForm::MostFormBytes(std::size_t stored, RowForm form) {
  constexpr std::size_t kMostNumberBytes = 21;
  // A web page writes a date twice, in its element's attribute and shown, in its cell's tags.
  const std::size_t text = form == RowForm::kHtml ? 2 * MostHtmlTextBytes(stored) + 64 : MostTextFormBytes(stored);
  return std::max(kMostNumberBytes, text) + kTextFormSlackBytes;
}

ExportRowForm::ExportRowForm(std::span<const ExportColumn> columns, RowForm form, bool formula_guard)
    : form_(form) {
  fixed_bytes_ = 2;  // a JSON object's closing "{}"
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const ExportColumn& column = columns[i];
    Column made{RoutineIn(form, column), column, formula_guard};
    if (column.line && column.line->rule.value_code != StoredNumber::kNone && !IsDateOrTime(column.type)) {
      made.general = made.put;
      made.code_forms = CodeFormsOf(made);
      made.put = PutCodeForm;
    }
    if (form == RowForm::kJson) {
      const std::string name = nlohmann::json(std::string(column.name)).dump(-1, ' ', false);
      made.key_start = keys_.size();
      keys_ += (i == 0 ? "{" : ",") + name + ":";
      made.key_length = keys_.size() - made.key_start;
    }
    fixed_bytes_ += made.key_length + kKeyPiece + 1 + MostValueBytes(column, form);
    if (column.source == ExportColumn::Source::kTableValue) table_values_.push_back(column.table_value);
    columns_.push_back(made);
  }
  keys_.append(kKeyPiece, ' ');  // the last name's pieces read no further
}

template <typename Form>
char* ExportRowForm::PutRow(ExportRecordValues& values, const StoredRecord& stored, char* at) const {
  constexpr bool kJson = std::is_same_v<Form, Json>;
  RowState state(values.TodayOf(stored));
  // In locals, so that no call of a column's routine makes them be read again.
  const char* const keys = keys_.data();
  const Column* column = columns_.data();
  const Column* const end = column + columns_.size();
  try {
    for (; column != end; ++column) {
      if constexpr (kJson) {
        for (std::size_t done = 0; done < column->key_length; done += kKeyPiece) {
          std::memcpy(at + done, keys + column->key_start + done, kKeyPiece);
        }
        at += column->key_length;
      }
      at = column->put(*column, stored, state, at);
      if constexpr (std::is_same_v<Form, Csv>) *at++ = ',';  // the last is taken back
    }
  } catch (const DamagedRecord&) {
    if (const LineLayout* line = column->column.line) throw DamagedRecord(line->field_name);
    throw;
  }
  if constexpr (std::is_same_v<Form, Csv>) at -= columns_.empty() ? 0 : 1;
  if constexpr (kJson) at = PutWord(columns_.empty() ? "{}" : "}", at);
  values.AddUnreadableDates(state.unreadable_dates);
  return at;
}

char* ExportRowForm::Put(ExportRecordValues& values, const StoredRecord& stored, char* at) const {
  switch (form_) {
    case RowForm::kCsv: return PutRow<Csv>(values, stored, at);
    case RowForm::kJson: return PutRow<Json>(values, stored, at);
    case RowForm::kHtml: return PutRow<Html>(values, stored, at);
  }
  return at;
}

}  // namespace quillmark
