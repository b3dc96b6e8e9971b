#pragma once
// A record's values bound to the places of a prepared INSERT, read straight from the
// record's bytes: each column by a routine chosen once for its source and type, with no
// array of values between, and each text bound where it lies when it is plain ASCII (the
// record, a code table's word: they stay put until the row is stepped), else converted
// once into its column's buffer.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "batch/export_fields.h"

struct sqlite3_stmt;

namespace quillmark {

// A text bound to place `place` as UTF-8, converted into `buffer` when it is not plain.
int BindCp437Text(sqlite3_stmt* insert, int place, std::string_view cp437, std::vector<char>& buffer);

class SqliteRowBinder {
 public:
  explicit SqliteRowBinder(std::span<const ExportColumn> columns);

  // Binds the record's values to places 1, 2, ...: SQLITE_OK, or the first status that is
  // not. A damaged text field is a DamagedRecord that names it; the unreadable dates of a
  // whole record are counted in `values`.
  int Bind(sqlite3_stmt* insert, ExportRecordValues& values, const StoredRecord& stored);

  struct Column;
  struct RowState;
  using BindColumn = int (*)(Column& column, sqlite3_stmt* insert, const StoredRecord& stored, RowState& state);
  struct Column {
    BindColumn bind;
    ExportColumn column;
    int place;
    std::vector<char> text;  // the UTF-8 of a text that is not plain, an ISO date
    char room[kMostFormedValueBytes];  // a value its rule forms
  };

 private:
  std::vector<Column> columns_;
};

}  // namespace quillmark
