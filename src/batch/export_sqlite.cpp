#include "batch/export_sqlite.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "base/cp437.h"
#include "base/runtime_fault.h"
#include "host/host_error.h"

namespace quillmark {

namespace {

std::string_view SqlTypeOf(ColumnType type) {
  switch (type) {
    case ColumnType::kInteger: return "INTEGER";
    case ColumnType::kBoolean: return "BOOLEAN";  // 0 or 1
    case ColumnType::kText:
    case ColumnType::kDate:
    case ColumnType::kDateTime: return "TEXT";  // ISO 8601, which SQLite's date functions read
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

// The mode a new file gets (0666 less the umask): the database replaces a file the sysop
// made, so it should not come out private.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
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
        case ExportValue::Kind::kText:
          texts_[i].clear();
          AppendCp437AsUtf8(texts_[i], value.text);
          // The text stays put until the row is stepped.
          status = sqlite3_bind_text(insert_, place, texts_[i].data(), static_cast<int>(texts_[i].size()), SQLITE_STATIC);
          break;
      }
      if (status != SQLITE_OK) database_.Fail("a value cannot be stored");
    }
    if (sqlite3_step(insert_) != SQLITE_DONE) database_.Fail("a row cannot be stored");
    sqlite3_reset(insert_);
  }

  void Finish() override {}

 private:
  SqliteExport& database_;
  std::string name_;
  sqlite3_stmt* insert_ = nullptr;
  std::vector<std::string> texts_;  // each column's UTF-8, reused
  std::size_t columns_ = 0;
};

SqliteExport::SqliteExport(std::filesystem::path target, std::string shown_name, std::span<const GuardedFile> guarded)
    : target_(std::move(target)), shown_name_(std::move(shown_name)), guarded_(guarded.begin(), guarded.end()) {
  CheckTarget();
  std::string name = target_.string() + ".XXXXXX";
  // A new file of its own, never one a link leads to.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    const int error = errno;
    throw RuntimeFault(shown_name_ + " could not be written", WhyPathFailed(target_, error));
  }
  temporary_ = name;
  ::fchmod(fd, NewFileMode());
  ::close(fd);
  if (sqlite3_open_v2(name.c_str(), &database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
    Fail("it cannot be opened");
  }
  // A new file that is thrown away on any failure needs no journal.
  Execute("PRAGMA journal_mode = OFF");
  Execute("PRAGMA synchronous = OFF");
  Execute("BEGIN");
}

SqliteExport::~SqliteExport() {
  if (database_) sqlite3_close(database_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

std::unique_ptr<ExportWriter> SqliteExport::Table(std::string_view name) {
  return std::make_unique<SqliteTableWriter>(*this, name);
}

void SqliteExport::Execute(const std::string& sql) {
  if (sqlite3_exec(database_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail("it could not be written");
}

void SqliteExport::Fail(std::string_view what) const {
  std::string reason = std::string(what);
  if (database_) reason += std::string(" (") + sqlite3_errmsg(database_) + ")";
  throw RuntimeFault(shown_name_ + " could not be written", reason);
}

void SqliteExport::CheckTarget() const {
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) != 0) return;
  for (const GuardedFile& file : guarded_) {
    if (file.device == existing.st_dev && file.inode == existing.st_ino) {
      throw RuntimeFault(shown_name_ + " is " + file.description, "not overwritten");
    }
  }
}

void SqliteExport::Commit() {
  Execute("COMMIT");
  if (sqlite3_close(database_) != SQLITE_OK) Fail("it cannot be closed");
  database_ = nullptr;
  const auto failed = [&](int error) { throw RuntimeFault(shown_name_ + " could not be written", ErrorText(error)); };
  // On the disk before it takes the target's place, so a crash leaves the old one or this.
  const int fd = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0 || ::fsync(fd) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    failed(error);
  }
  ::close(fd);
  CheckTarget();  // again: the name may lead elsewhere by now
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) failed(errno);
  temporary_.clear();
}

}  // namespace quillmark
