#pragma once
// The saved progress file as SQLite sees it, behind the store's back: for tests that write what
// a store of ours never writes, or look at what it kept. The store must be closed meanwhile.
#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace tw::test {

/// Runs `sql` on the file; the error text, or empty when it went well.
inline std::string RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    out = db ? sqlite3_errmsg(db) : "cannot open";
  } else {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) out = error ? error : "error";
    sqlite3_free(error);
  }
  sqlite3_close(db);
  return out;
}

/// The first column of the first row of `query`, or -1.
inline int64_t QueryInt(const std::string& path, const std::string& query) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  int64_t n = -1;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
      sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

/// Another program's connection to the file, holding a lock on it while it lives or until
/// Release.
class HeldLock {
 public:
  enum class Kind {
    Write,      ///< a write transaction begun and not ended: others may read, not write
    Read,       ///< a read not ended: others may write but not commit
    Exclusive,  ///< an exclusive transaction: others may not even read
  };
  explicit HeldLock(const std::string& path, Kind kind = Kind::Write) {
    const char* sql = kind == Kind::Read        ? "BEGIN; SELECT count(*) FROM prefs"
                      : kind == Kind::Exclusive ? "BEGIN EXCLUSIVE"
                                                : "BEGIN IMMEDIATE";
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK || sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      Release();
  }
  ~HeldLock() { Release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  bool Held() const { return db_ != nullptr; }
  void Release() {
    if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace tw::test
