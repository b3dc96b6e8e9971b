#include "batch/export_sqlite_row.h"

#include <sqlite3.h>

#include "base/cp437.h"
#include "batch/stored_values.h"
#include "reports/fields.h"

namespace quillmark {

namespace {

// SQLite takes a text without its bytes for a NULL.
constexpr std::string_view kEmptyText = "";

}  // namespace

int BindCp437Text(sqlite3_stmt* insert, int place, std::string_view cp437, std::vector<char>& buffer) {
  std::string_view utf8 = cp437.empty() ? kEmptyText : cp437;
  if (!IsSameInUtf8(cp437)) {
    buffer.resize(cp437.size() * 3);  // a glyph takes at most three bytes
    utf8 = {buffer.data(), static_cast<std::size_t>(PutCp437AsUtf8(cp437, buffer.data()) - buffer.data())};
  }
  return sqlite3_bind_text(insert, place, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
}

struct SqliteRowBinder::RowState {
  explicit RowState(const CalendarDate& date) : today(date) {}
  const CalendarDate& today;
  std::uint64_t unreadable_dates = 0;
};

namespace {

using Column = SqliteRowBinder::Column;
using RowState = SqliteRowBinder::RowState;
using Kind = ExportValue::Kind;

int BindValue(Column& column, sqlite3_stmt* insert, const ExportValue& value) {
  switch (value.kind) {
    case Kind::kNull: return sqlite3_bind_null(insert, column.place);
    case Kind::kNumber: return sqlite3_bind_int64(insert, column.place, value.number);
    case Kind::kFlag: return sqlite3_bind_int(insert, column.place, value.flag ? 1 : 0);
    case Kind::kText: return BindCp437Text(insert, column.place, value.text, column.text);
  }
  return SQLITE_OK;
}

FieldValue LineValue(Column& column, const StoredRecord& stored) {
  return ValueOfField(column.column.line->rule, stored.record, stored.today, column.room);
}

int BindRecordNumber(Column& column, sqlite3_stmt* insert, const StoredRecord& stored, RowState&) {
  return sqlite3_bind_int64(insert, column.place, static_cast<sqlite3_int64>(stored.at.number));
}

// Each type's routine binds the kind of value its rules give straight away; any other kind
// goes the general way.
// A value that is the number or flag stored in the field's bytes, read straight from them.
template <std::int64_t (*kRead)(std::string_view, std::size_t)>
int BindStoredNumber(Column& column, sqlite3_stmt* insert, const StoredRecord& stored, RowState&) {
  return sqlite3_bind_int64(insert, column.place, kRead(stored.record, column.column.line->rule.offset));
}

template <StoredFlag kFlag>
int BindStoredFlag(Column& column, sqlite3_stmt* insert, const StoredRecord& stored, RowState&) {
  const auto value = static_cast<std::int16_t>(StoredInt16(stored.record, column.column.line->rule.offset));
  return sqlite3_bind_int(insert, column.place, FlagOf<kFlag>(value) ? 1 : 0);
}

int BindLineNumber(Column& column, sqlite3_stmt* insert, const StoredRecord& stored, RowState&) {
  const FieldValue value = LineValue(column, stored);
  return value.kind == Kind::kNumber ? sqlite3_bind_int64(insert, column.place, value.number)
                                     : BindValue(column, insert, value);
}

int BindLineFlag(Column& column, sqlite3_stmt* insert, const StoredRecord& stored, RowState&) {
  const FieldValue value = LineValue(column, stored);
  return value.kind == Kind::kFlag ? sqlite3_bind_int(insert, column.place, value.flag ? 1 : 0)
                                   : BindValue(column, insert, value);
}

int BindLineText(Column& column, sqlite3_stmt* insert, const StoredRecord& stored, RowState&) {
  const FieldValue value = LineValue(column, stored);
  return value.kind == Kind::kText ? BindCp437Text(insert, column.place, value.text, column.text)
                                   : BindValue(column, insert, value);
}

// A stored date as ISO 8601 in the column's buffer; one that cannot be read is null, and
// counted unless it is empty (no date at all).
int BindLineDate(Column& column, sqlite3_stmt* insert, const StoredRecord& stored, RowState& state) {
  const FieldValue value = LineValue(column, stored);
  if (value.kind != Kind::kText) return BindValue(column, insert, value);
  char* const iso = column.text.data();
  const char* const end = PutIsoDate(value.text, column.column.line->rule.date, state.today, iso);
  if (!end) {
    if (!value.text.empty()) ++state.unreadable_dates;
    return sqlite3_bind_null(insert, column.place);
  }
  return sqlite3_bind_text(insert, column.place, iso, static_cast<int>(end - iso), SQLITE_STATIC);
}

int BindTableValue(Column& column, sqlite3_stmt* insert, const StoredRecord& stored, RowState&) {
  const std::size_t place = column.column.table_value;
  const ExportValue value =
      place < stored.row.size() ? column.column.table_column->value_of(stored.row[place]) : ExportValue();
  return BindValue(column, insert, value);
}

SqliteRowBinder::BindColumn RoutineOf(const ExportColumn& column) {
  if (column.source == ExportColumn::Source::kRecordNumber) return BindRecordNumber;
  if (column.source == ExportColumn::Source::kTableValue) return BindTableValue;
  const FieldRule& rule = column.line->rule;
  if (column.type == ColumnType::kInteger) {
    switch (rule.value_number) {
      case StoredNumber::kSigned: return rule.width == 4 ? BindStoredNumber<StoredInt32> : BindStoredNumber<StoredInt16>;
      case StoredNumber::kUnsigned16: return BindStoredNumber<StoredUInt16>;
      case StoredNumber::kNone: break;
    }
  }
  if (column.type == ColumnType::kBoolean) {
    switch (rule.value_flag) {
      case StoredFlag::kOne: return BindStoredFlag<StoredFlag::kOne>;
      case StoredFlag::kZero: return BindStoredFlag<StoredFlag::kZero>;
      case StoredFlag::kNonzero: return BindStoredFlag<StoredFlag::kNonzero>;
      case StoredFlag::kNone: break;
    }
  }
  switch (column.type) {
    case ColumnType::kInteger: return BindLineNumber;
    case ColumnType::kBoolean: return BindLineFlag;
    case ColumnType::kText: return BindLineText;
    case ColumnType::kDate:
    case ColumnType::kDateTime:
    case ColumnType::kTime: return BindLineDate;
  }
  return BindLineText;
}

}  // namespace

SqliteRowBinder::SqliteRowBinder(std::span<const ExportColumn> columns) : columns_(columns.size()) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    Column& made = columns_[i];
    made.bind = RoutineOf(columns[i]);
    made.column = columns[i];
    made.place = static_cast<int>(i + 1);
    made.text.resize(kMostIsoDateBytes);
  }
}

int SqliteRowBinder::Bind(sqlite3_stmt* insert, ExportRecordValues& values, const StoredRecord& stored) {
  RowState state(values.TodayOf(stored));
  Column* column = columns_.data();
  try {
    for (Column* const end = column + columns_.size(); column != end; ++column) {
      const int status = column->bind(*column, insert, stored, state);
      if (status != SQLITE_OK) return status;
    }
  } catch (const DamagedRecord&) {
    if (const LineLayout* line = column->column.line) throw DamagedRecord(line->field_name);
    throw;
  }
  values.AddUnreadableDates(state.unreadable_dates);
  return SQLITE_OK;
}

}  // namespace quillmark
