#pragma once
// Exports as a SQLite database: a table a report, typed columns, the record number as the
// key. The database is written whole in the new file of a ReplacementFile, in one
// transaction, and put in the target's place only when it is complete: a failed run leaves
// the last good database as it was, and a run the next night gives the same database, not
// a doubled one.
#include <memory>
#include <string>
#include <string_view>

#include "batch/export_writer.h"
#include "host/replacement_file.h"

struct sqlite3;

namespace quillmark {

class SqliteExport {
 public:
  // `shown_name` names the database in faults.
  SqliteExport(ReplacementFile file, std::string shown_name);
  SqliteExport(const SqliteExport&) = delete;
  SqliteExport& operator=(const SqliteExport&) = delete;
  // Without Commit the new file is removed and the target left as it was.
  ~SqliteExport();

  // A writer of the table `name` (letters, digits and _): Begin creates it, Write inserts a
  // row through one prepared statement with every value bound, never written into SQL.
  std::unique_ptr<ExportWriter> Table(std::string_view name);

  // Ends the transaction, closes the database, makes it durable, removes the target's
  // journal, WAL and shared-memory files (the runner's; another user's refuse the export,
  // as they do when it begins) and puts it in the target's place, with no such file beside it.
  void Commit();

 private:
  friend class SqliteTableWriter;
  void Execute(const std::string& sql);
  [[noreturn]] void Fail(std::string_view what) const;

  ReplacementFile file_;
  std::string shown_name_;
  sqlite3* database_ = nullptr;
};

}  // namespace quillmark
