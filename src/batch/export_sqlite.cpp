#include "batch/export_sqlite.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "base/runtime_fault.h"
#include "batch/export_sqlite_row.h"
#include "host/host_error.h"

namespace quillmark {

namespace {

std::string_view SqlTypeOf(ColumnType type) {
  switch (type) {
    case ColumnType::kInteger: return "INTEGER";
    case ColumnType::kBoolean: return "BOOLEAN";  // 0 or 1
    case ColumnType::kText: return "TEXT";
    // The names the readers of declared types know (Python's sqlite3, Datasette); SQLite
    // keeps the ISO 8601 text as text under them, which its date functions read.
    case ColumnType::kDate: return "DATE";
    case ColumnType::kDateTime: return "DATETIME";
    case ColumnType::kTime: return "TIME";
  }
  return "TEXT";
}

// Names of the program's own tables and columns; quoted all the same.
std::string Quoted(std::string_view name) {
  for (const char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) throw RuntimeFault("an export table is misnamed", std::string(name));
  }
  return "\"" + std::string(name) + "\"";
}

// The files SQLite keeps beside a database. One left beside the target would be rolled into
// the new database by the next program that opens it, so none may stay there.
constexpr std::string_view kSidecarEndings[] = {"-journal", "-wal", "-shm"};

// The target's sidecars: the runner's are removed when `remove` says so; another user's
// refuse the export, named as the output is named.
void ClearSidecars(const ReplacementFile& file, const std::string& shown_name, bool remove) {
  const std::string could_not = shown_name + " could not be written";
  std::vector<std::string> strangers;
  for (const std::string_view ending : kSidecarEndings) {
    const std::string name = file.TargetName() + std::string(ending);
    struct stat sidecar {};
    if (::fstatat(file.DirectoryDescriptor(), name.c_str(), &sidecar, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      throw RuntimeFault(could_not, ErrorText(errno));
    }
    if (sidecar.st_uid != ::geteuid()) {
      strangers.push_back(shown_name + std::string(ending));
    } else if (remove && ::unlinkat(file.DirectoryDescriptor(), name.c_str(), 0) != 0) {
      throw RuntimeFault(could_not, shown_name + std::string(ending) + " could not be removed (" + ErrorText(errno) + ")");
    }
  }
  if (strangers.empty()) return;
  std::string named;
  for (std::size_t i = 0; i < strangers.size(); ++i) {
    if (i > 0) named += i + 1 == strangers.size() ? " and " : ", ";
    named += strangers[i];
  }
  throw RuntimeFault(could_not, named + (strangers.size() == 1 ? " belongs" : " belong") + " to another user");
}

}  // namespace

class SqliteTableWriter : public ExportWriter {
 public:
  SqliteTableWriter(SqliteExport& database, std::string_view name) : database_(database), name_(Quoted(name)) {}
  ~SqliteTableWriter() override { sqlite3_finalize(insert_); }

  void Begin(std::span<const ColumnHead> columns) override {
    std::string create = "CREATE TABLE " + name_ + " (";
    std::string insert = "INSERT INTO " + name_ + " VALUES (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) {
        create += ", ";
        insert += ", ";
      }
      create += Quoted(columns[i].name) + " " + std::string(SqlTypeOf(columns[i].type));
      if (columns[i].record_number) create += " PRIMARY KEY";
      insert += "?";
    }
    database_.Execute(create + ")");
    if (sqlite3_prepare_v2(database_.database_, (insert + ")").c_str(), -1, &insert_, nullptr) != SQLITE_OK) {
      database_.Fail("its table cannot be made ready");
    }
    texts_.resize(columns.size());
    columns_ = columns.size();
  }

  void Write(std::span<const ExportValue> values) override {
    CheckRowWidth(values.size(), columns_);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const ExportValue& value = values[i];
      const int place = static_cast<int>(i + 1);
      int status = SQLITE_OK;
      switch (value.kind) {
        case ExportValue::Kind::kNull: status = sqlite3_bind_null(insert_, place); break;
        case ExportValue::Kind::kNumber: status = sqlite3_bind_int64(insert_, place, value.number); break;
        case ExportValue::Kind::kFlag: status = sqlite3_bind_int(insert_, place, value.flag ? 1 : 0); break;
        // Bound where it lies when it is plain: the record, the code table's word or the
        // text formed of it all stay put until the row is stepped.
        case ExportValue::Kind::kText: status = BindCp437Text(insert_, place, value.text, texts_[i]); break;
      }
      if (status != SQLITE_OK) database_.Fail("a value cannot be stored");
    }
    StoreRow();
  }

  void WriteRecord(ExportRecordValues& values, const StoredRecord& stored) override {
    CheckRowWidth(values.Columns().size(), columns_);
    if (!binder_) binder_.emplace(values.Columns());
    if (binder_->Bind(insert_, values, stored) != SQLITE_OK) database_.Fail("a value cannot be stored");
    StoreRow();
  }

  void Finish() override {}

 private:
  void StoreRow() {
    if (sqlite3_step(insert_) != SQLITE_DONE) database_.Fail("a row cannot be stored");
    sqlite3_reset(insert_);
  }

  SqliteExport& database_;
  std::string name_;
  sqlite3_stmt* insert_ = nullptr;
  std::vector<std::vector<char>> texts_;  // each column's UTF-8 of a text that is not plain, reused
  std::optional<SqliteRowBinder> binder_;  // made for the columns of the first record
  std::size_t columns_ = 0;
};

SqliteExport::SqliteExport(ReplacementFile file, std::string shown_name)
    : file_(std::move(file)), shown_name_(std::move(shown_name)) {
  ClearSidecars(file_, shown_name_, false);  // refused before any work
  // One thread alone uses the connection: the library's locks around every call are dead weight.
  if (sqlite3_open_v2(file_.TemporaryPath().c_str(), &database_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    Fail("it cannot be opened");
  }
  // A new file that is thrown away on any failure needs no journal; a small page cache
  // keeps the memory the same for ten users or a million. The largest page SQLite has
  // writes a million users a sixth faster than its 4096 bytes (fewer pages to split and
  // link), and every sqlite3 since 3.7 opens it.
  Execute("PRAGMA page_size = 65536");
  Execute("PRAGMA journal_mode = OFF");
  Execute("PRAGMA synchronous = OFF");
  Execute("PRAGMA cache_size = -512");
  Execute("BEGIN");
}

SqliteExport::~SqliteExport() {
  if (database_) sqlite3_close(database_);
}

std::unique_ptr<ExportWriter> SqliteExport::Table(std::string_view name) {
  return std::make_unique<SqliteTableWriter>(*this, name);
}

void SqliteExport::Execute(const std::string& sql) {
  if (sqlite3_exec(database_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail("it could not be written");
}

void SqliteExport::Fail(std::string_view what) const {
  std::string reason = std::string(what);
  if (database_) {
    // SQLite's words for a failed write ("disk I/O error") hide the host's reason (File too
    // large, No space left on device), which says what to do.
    const bool host_failed = (sqlite3_extended_errcode(database_) & 0xFF) == SQLITE_IOERR;
    const int host_error = host_failed ? sqlite3_system_errno(database_) : 0;
    reason += " (" + (host_error != 0 ? ErrorText(host_error) : std::string(sqlite3_errmsg(database_))) + ")";
  }
  throw RuntimeFault(shown_name_ + " could not be written", reason);
}

void SqliteExport::Commit() {
  Execute("COMMIT");
  if (sqlite3_close(database_) != SQLITE_OK) Fail("it cannot be closed");
  database_ = nullptr;
  // On the disk before it takes the target's place, so a crash leaves the old one or this.
  if (::fsync(file_.Descriptor()) != 0) throw RuntimeFault(shown_name_ + " could not be written", ErrorText(errno));
  ClearSidecars(file_, shown_name_, true);
  file_.Commit();
}

}  // namespace quillmark
