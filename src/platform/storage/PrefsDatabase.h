#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

/// The SQLite file behind PlayerPrefs: one table of typed values by key. Writes come in groups
/// (Changes), each its own transaction: all of a group is committed, or none of it. Only a file
/// whose contents are not a store (damaged, a database of another layout, or another program's
/// database without the store's table) is moved aside and a fresh one started. A file that
/// cannot be opened or read (no permission, a read error, a folder in its place) is left as it is
/// and the store lives in memory for the run, as it does when a fresh file cannot be made.
class PrefsDatabase {
 public:
  /// Unknown: the row holds something its kind does not allow (a float or a text under an
  /// integer key, binary data, a kind the store does not write); `s` then describes what it holds.
  enum class Kind { Int = 1, Float = 2, Text = 3, Unknown = 0 };
  struct Value {
    Kind kind = Kind::Int;
    int64_t i = 0;
    double f = 0;
    std::string s;
  };

  /// Writes that belong together: every key removed first when `deleteAll`, then each key set to
  /// its value, or removed when it has none.
  struct Changes {
    bool deleteAll = false;
    std::map<std::string, std::optional<Value>> values;

    bool Empty() const { return !deleteAll && values.empty(); }
    /// Adds `later` on top: where the two disagree, `later` wins.
    void Add(const Changes& later);
    /// What the changes make of `key`: null when they leave it alone, else its value, or an
    /// empty value when they remove it.
    const std::optional<Value>* Find(const std::string& key) const;
    /// The keys, quoted, for messages ("a", "b" and "c").
    std::string Keys() const;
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

  /// The key's value, nothing when it is missing. A read that fails (another program's lock held
  /// past a wait of seconds, a read error) is reported and the store goes on in memory, so that
  /// nothing this run writes lands on a file it could not read.
  std::optional<Value> Read(const std::string& key);
  /// Read, but another program's lock held past `wait` only sets `locked` and returns nothing: the
  /// file stays in use, for a caller that knows what the key holds.
  std::optional<Value> ReadUnlessLocked(const std::string& key, std::chrono::milliseconds wait, bool& locked);
  /// Writes `changes` in one transaction, waiting at most `wait` in all for another program's
  /// lock. When any part fails nothing of them is written, `error` says why, and false is
  /// returned. A file deleted, moved or replaced under the store is closed, so that the next use
  /// opens what is at the path now.
  bool Write(const Changes& changes, std::chrono::milliseconds wait, std::string& error);
  /// Copies the key's row into the table "prefs_unreadable" (once per distinct value), so that
  /// a value the caller cannot use survives whatever is written over it.
  bool KeepUnreadable(const std::string& key);

 private:
  enum class OpenResult { Ok, Damaged, Failed };
  OpenResult TryOpen(const std::string& path, std::string& error);
  bool MoveAside(const std::string& path, std::string& movedTo, std::string& error);
  void OpenInMemory();
  void Finalize();
  std::optional<Value> Read(const std::string& key, bool* locked);
  int Run(sqlite3_stmt* st);
  bool WriteAll(const Changes& changes);
  bool Step(sqlite3_stmt* st, const std::string& what, const std::string& key);
  static std::string Describe(sqlite3_stmt* st, int column);
  static std::string DescribeMismatch(sqlite3_stmt* st);
  static int WaitForDeadline(void* self, int tries);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::chrono::steady_clock::time_point deadline_;
  std::string path_;
};

}  // namespace tw
