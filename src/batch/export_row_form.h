#pragma once
// A record's CSV or JSON row formed straight from its bytes into the output block: each
// column by a routine chosen once for its column (its source, its type and the form), so
// no value is held between reading and writing and no value's kind is looked up again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "batch/export_fields.h"
#include "batch/export_text_forms.h"

namespace quillmark {

enum class RowForm : std::uint8_t {
  kCsv,   // values between commas, a null as nothing
  kJson,  // one object: each value after its name, a null as null
  kHtml,  // a table row's cells, without the row's own tags
};

class ExportRowForm {
 public:
  ExportRowForm(std::span<const ExportColumn> columns, RowForm form, bool formula_guard);

  // The most bytes Put writes for this record (or row).
  std::size_t MostBytes(const StoredRecord& stored) const {
    std::size_t most = fixed_bytes_;
    for (const std::size_t value : table_values_) {
      if (value < stored.row.size()) most += MostFormBytes(stored.row[value].size(), form_);
    }
    return most;
  }
  // The row at `at`, without its line end; where it ends. A damaged text field is a
  // DamagedRecord that names it, and what was written of the row counts for nothing. The
  // unreadable dates of a whole row are counted in `values`.
  char* Put(ExportRecordValues& values, const StoredRecord& stored, char* at) const;

  struct Column;
  struct RowState;
  using PutColumn = char* (*)(const Column& column, const StoredRecord& stored, RowState& state, char* at);
  // A code's value in the form, made once: copied whole in one piece of 32 bytes.
  struct CodeForm {
    std::int64_t code;
    std::array<char, 32> bytes;
    std::size_t length;
  };
  struct Column {
    PutColumn put;
    ExportColumn column;
    bool formula_guard;
    std::size_t key_start = 0;  // JSON: where its name starts in keys_, and its length
    std::size_t key_length = 0;
    // A code table's column: the form of each listed code, and the routine for the others.
    std::vector<CodeForm> code_forms = {};
    PutColumn general = nullptr;
  };

  // The most bytes a value of `stored` bytes takes in the form, with the slack after it.
  static std::size_t MostFormBytes(std::size_t stored, RowForm form);

 private:
  template <typename Form>
  char* PutRow(ExportRecordValues& values, const StoredRecord& stored, char* at) const;

  std::vector<Column> columns_;
  std::string keys_;  // JSON: each column's name with what goes before it, `{"Record":`, `,"UserName":`
  std::size_t fixed_bytes_ = 0;
  std::vector<std::size_t> table_values_;  // the table values a row holds, of unknown length
  RowForm form_;
};

}  // namespace quillmark
