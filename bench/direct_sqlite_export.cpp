// A direct SQLite exporter of the Users data file, written the way a C programmer would, as
// a yardstick: the same database as `quillmark export users --format sqlite` (the same
// schema, the same rows), with one prepared INSERT, the same PRAGMAs, one transaction and
// the fsync before the new file takes the target's place.
//
// Usage: direct_sqlite_export BOARD OUTPUT [PAGE_SIZE]
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "direct_users.h"

namespace {

constexpr const char* kTypes[direct::kUserColumns] = {
    "INTEGER PRIMARY KEY", "TEXT", "TEXT", "TEXT", "DATE", "DATE", "DATETIME", "DATE", "INTEGER", "INTEGER",
    "INTEGER", "TEXT", "TEXT", "BOOLEAN", "BOOLEAN", "INTEGER", "BOOLEAN", "BOOLEAN", "BOOLEAN", "BOOLEAN",
    "BOOLEAN", "BOOLEAN", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "TEXT", "BOOLEAN", "BOOLEAN",
    "DATE", "TEXT", "INTEGER", "INTEGER", "TEXT"};

// Each value bound to its place; a text as UTF-8 in its column's own buffer, which stays
// put until the row is stepped.
struct Binder {
  sqlite3_stmt* insert;
  int place = 0;
  char texts[direct::kUserColumns][100];
  bool failed = false;

  void Check(int status) { failed |= status != SQLITE_OK; }
  void Number(long long value) { Check(sqlite3_bind_int64(insert, ++place, value)); }
  void Flag(bool yes) { Check(sqlite3_bind_int(insert, ++place, yes ? 1 : 0)); }
  void Null() { Check(sqlite3_bind_null(insert, ++place)); }
  void Text(std::string_view cp437) {
    char* const text = texts[place];
    const int length = static_cast<int>(direct::PutUtf8(cp437, text) - text);
    Check(sqlite3_bind_text(insert, ++place, text, length, SQLITE_STATIC));
  }
};

bool Execute(sqlite3* database, const std::string& sql) {
  return sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Fail(const char* what, sqlite3* database) {
  std::fprintf(stderr, "direct_sqlite_export: %s: %s\n", what, database ? sqlite3_errmsg(database) : "");
  return false;
}

bool Export(int input, sqlite3* database, int page_size) {
  std::string create = "CREATE TABLE \"users\" (";
  std::string insert = "INSERT INTO \"users\" VALUES (";
  for (std::size_t i = 0; i < direct::kUserColumns; ++i) {
    create += std::string(i ? ", " : "") + "\"" + direct::kUserColumnNames[i] + "\" " + kTypes[i];
    insert += i ? ", ?" : "?";
  }
  const std::string page = page_size ? "PRAGMA page_size = " + std::to_string(page_size) : "SELECT 1";
  if (!Execute(database, page) || !Execute(database, "PRAGMA journal_mode = OFF") ||
      !Execute(database, "PRAGMA synchronous = OFF") || !Execute(database, "PRAGMA cache_size = -512") ||
      !Execute(database, "BEGIN") || !Execute(database, create + ")")) {
    return Fail("the table", database);
  }
  static Binder binder;
  if (sqlite3_prepare_v2(database, (insert + ")").c_str(), -1, &binder.insert, nullptr) != SQLITE_OK) {
    return Fail("the INSERT", database);
  }
  const direct::Today today = direct::LocalToday();
  bool stored = true;
  const bool read = direct::ForEachUser(input, [&](const unsigned char* record, long long number) {
    binder.place = 0;
    direct::VisitUser(record, number, today, binder);
    stored &= !binder.failed && sqlite3_step(binder.insert) == SQLITE_DONE;
    sqlite3_reset(binder.insert);
  });
  sqlite3_finalize(binder.insert);
  if (!read || !stored) return Fail("a row", database);
  return Execute(database, "COMMIT") || Fail("the commit", database);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: direct_sqlite_export BOARD OUTPUT [PAGE_SIZE]\n");
    return 2;
  }
  const std::string users = std::string(argv[1]) + "/MWORK/USERS.DAT";
  const std::string target = argv[2];
  const std::string temporary = target + ".new";
  const int page_size = argc == 4 ? std::atoi(argv[3]) : 0;
  const int input = ::open(users.c_str(), O_RDONLY);
  ::unlink(temporary.c_str());
  const int output = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
  if (input < 0 || output < 0) {
    std::perror("direct_sqlite_export");
    return 1;
  }
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(temporary.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    return Fail("open", database) ? 0 : 1;
  }
  const bool done = Export(input, database, page_size);
  if (sqlite3_close(database) != SQLITE_OK || !done) return 1;
  if (::fsync(output) != 0 || ::close(output) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
    std::perror("direct_sqlite_export");
    return 1;
  }
  return 0;
}
