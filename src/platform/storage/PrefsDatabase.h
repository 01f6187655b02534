#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

/// The SQLite file behind PlayerPrefs: one table of typed values by key. Every write outside a
/// transaction is its own committed transaction. Only a file whose contents are not a store
/// (damaged, or a database of another layout) is moved aside and a fresh one started. A file
/// that cannot be opened or read (no permission, a read error, a folder in its place) is left
/// as it is and the store lives in memory for the run, as it does when a fresh file cannot be
/// made.
class PrefsDatabase {
 public:
  /// Unknown: the row holds something its kind does not allow (a float or a text under an
  /// integer key, binary data); `s` then describes what it holds.
  enum class Kind { Int = 1, Float = 2, Text = 3, Unknown = 0 };
  struct Value {
    Kind kind = Kind::Int;
    int64_t i = 0;
    double f = 0;
    std::string s;
  };

  PrefsDatabase() = default;
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  /// Opens `path` (its folder is made when missing).
  void Open(const std::string& path);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  /// The file in use; empty when in memory.
  const std::string& Path() const { return path_; }

  std::optional<Value> Read(const std::string& key);
  bool Write(const std::string& key, const Value& value);
  bool Delete(const std::string& key);
  bool DeleteAll();
  /// Copies the key's row into the table "prefs_unreadable" (once per distinct value), so that
  /// a value the caller cannot use survives whatever is written over it.
  bool KeepUnreadable(const std::string& key);
  /// Groups the writes up to the matching Commit into one transaction: a kill in between
  /// leaves none of them. Transactions nest; only the outermost commits.
  bool Begin();
  bool Commit();
  /// Drops every write since the outermost Begin.
  void Rollback();

 private:
  enum class OpenResult { Ok, Damaged, Failed };
  OpenResult TryOpen(const std::string& path, std::string& error);
  bool MoveAside(const std::string& path, std::string& movedTo, std::string& error);
  void OpenInMemory();
  void Finalize();
  bool Step(sqlite3_stmt* st, const std::string& what, const std::string& key);
  static std::string Describe(sqlite3_stmt* st, int column);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  int transactionDepth_ = 0;
  std::string path_;
};

}  // namespace tw
