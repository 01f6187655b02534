#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

/// The SQLite file behind PlayerPrefs: one table of typed values by key. Every write is its
/// own committed transaction. A file that cannot be read as the store is moved aside and a
/// fresh one started; when even that fails the store lives in memory for the run.
class PrefsDatabase {
 public:
  enum class Kind { Int = 1, Float = 2, Text = 3 };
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

 private:
  enum class OpenResult { Ok, Damaged, Failed };
  OpenResult TryOpen(const std::string& path, std::string& error);
  bool MoveAside(const std::string& path, std::string& movedTo, std::string& error);
  void OpenInMemory();
  void Finalize();
  bool Step(sqlite3_stmt* st, const std::string& what, const std::string& key);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::string path_;
};

}  // namespace tw
