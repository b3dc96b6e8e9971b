#pragma once
// Exports as a SQLite database: a table a report, typed columns, the record number as the
// key. The database is written whole in a new file beside its target, in one transaction,
// and put in the target's place only when it is complete: a failed run leaves the last
// good database as it was, and a run the next night gives the same database, not a
// doubled one.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/export_writer.h"
#include "host/output_sink.h"

struct sqlite3;

namespace quillmark {

class SqliteExport {
 public:
  // `shown_name` names the database in faults. `guarded`: files the target must not be.
  SqliteExport(std::filesystem::path target, std::string shown_name, std::span<const GuardedFile> guarded);
  SqliteExport(const SqliteExport&) = delete;
  SqliteExport& operator=(const SqliteExport&) = delete;
  // Without Commit the new file is removed and the target left as it was.
  ~SqliteExport();

  // A writer of the table `name` (letters, digits and _): Begin creates it, Write inserts a
  // row through one prepared statement with every value bound, never written into SQL.
  std::unique_ptr<ExportWriter> Table(std::string_view name);

  // Ends the transaction, closes the database, makes it durable and renames it over the
  // target.
  void Commit();

 private:
  friend class SqliteTableWriter;
  void Execute(const std::string& sql);
  [[noreturn]] void Fail(std::string_view what) const;
  // A target that is one of the guarded files is refused.
  void CheckTarget() const;

  std::filesystem::path target_;
  std::string shown_name_;
  std::vector<GuardedFile> guarded_;
  std::filesystem::path temporary_;
  sqlite3* database_ = nullptr;
};

}  // namespace quillmark
