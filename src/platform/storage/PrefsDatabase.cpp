#include "platform/storage/PrefsDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/base/Log.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr const char* kSelect = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
// A value that a read could not take as the kind it expects is copied here before anything can
// overwrite it, so that it can still be rescued by hand.
constexpr const char* kUnreadableSchema =
    "CREATE TABLE IF NOT EXISTS prefs_unreadable (key TEXT NOT NULL, kind INTEGER, value, found TEXT NOT NULL)";
constexpr const char* kKeepUnreadable =
    "INSERT INTO prefs_unreadable (key, kind, value, found) "
    "SELECT key, kind, value, ?2 FROM prefs WHERE key = ?1 AND NOT EXISTS "
    "(SELECT 1 FROM prefs_unreadable u WHERE u.key = ?1 AND u.kind IS prefs.kind AND u.value IS prefs.value)";
// Whether the file holds the store's table, and how many things of its own another program put
// in it (a fresh or empty file holds neither).
constexpr const char* kLayout =
    "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'), "
    "(SELECT count(*) FROM sqlite_master WHERE name NOT IN ('prefs', 'prefs_unreadable') "
    "AND substr(name, 1, 7) <> 'sqlite_')";

// How long a read waits for another program's lock. A save waits once, for the time it is given.
constexpr int kReadWaitMs = 2000;

// Codes that say the file's contents are not a database. Everything else (a read error, a
// file without permission or one that cannot be opened, a busy lock, a full disk) says nothing
// about the contents: such a file may hold healthy progress and must be left alone.
bool IsDamage(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return true;
    default: return false;
  }
}

std::string Stamp() {
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Another program's lock kept the statement out of the file.
bool LockedOut(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// Why a save failed, in the player's terms where SQLite's own text would mislead.
std::string WriteError(int code, const char* message) {
  if (code == SQLITE_READONLY_DBMOVED) return "the file was deleted, moved or replaced while the game runs";
  if (LockedOut(code)) return "another program holds the file's lock";
  return message;
}

}  // namespace

void PrefsDatabase::Changes::Add(const Changes& later) {
  if (later.deleteAll) {
    *this = later;
    return;
  }
  for (const auto& [key, value] : later.values) values[key] = value;
}

const std::optional<PrefsDatabase::Value>* PrefsDatabase::Changes::Find(const std::string& key) const {
  static const std::optional<Value> removed;
  auto it = values.find(key);
  if (it != values.end()) return &it->second;
  return deleteAll ? &removed : nullptr;
}

std::string PrefsDatabase::Changes::Keys() const {
  std::string out = deleteAll ? "the removal of every key" : "";
  size_t n = deleteAll ? 1 : 0;
  const size_t count = values.size() + n;
  for (const auto& entry : values) {
    out += (n == 0 ? "" : n + 1 == count ? " and " : ", ") + ("\"" + entry.first + "\"");
    ++n;
  }
  return out;
}

PrefsDatabase::~PrefsDatabase() { Close(); }

void PrefsDatabase::Finalize() {
  for (sqlite3_stmt** st : {&select_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
}

void PrefsDatabase::Close() {
  Finalize();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  path_.clear();
}

PrefsDatabase::OpenResult PrefsDatabase::TryOpen(const std::string& path, std::string& error) {
  Close();
  int rc =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  auto fail = [&](int code) {
    error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    int ext = db_ ? sqlite3_extended_errcode(db_) : code;
    Close();
    return IsDamage(ext) ? OpenResult::Damaged : OpenResult::Failed;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kReadWaitMs);
  // Each write is a committed transaction synced to disk before it returns.
  if ((rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);

  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(check);
  std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(check, 0)
                            ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                            : "";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return fail(rc);
  if (verdict != "ok") {
    error = "integrity check: " + verdict;
    Close();
    return OpenResult::Damaged;
  }

  // Another program's database: making the store's table in it would write into that program's
  // file, so it is set aside like a damaged one.
  sqlite3_stmt* layout = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, kLayout, -1, &layout, nullptr)) != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(layout);
  const bool hasTable = rc == SQLITE_ROW && sqlite3_column_int(layout, 0) > 0;
  const int foreign = rc == SQLITE_ROW ? sqlite3_column_int(layout, 1) : 0;
  sqlite3_finalize(layout);
  if (rc != SQLITE_ROW) return fail(rc);
  if (!hasTable && foreign > 0) {
    error = "not a saved progress store: another program's database, without the table prefs";
    Close();
    return OpenResult::Damaged;
  }

  if ((rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&select_, kSelect}, {&upsert_, kUpsert}, {&delete_, kDelete}, {&deleteAll_, kDeleteAll}};
  for (auto& [st, sql] : statements) {
    if ((rc = sqlite3_prepare_v2(db_, sql, -1, st, nullptr)) == SQLITE_OK) continue;
    // A healthy database of another layout (its own "prefs" table): the store's statements do
    // not fit it, so it cannot serve as the store and is set aside like a damaged one.
    if ((sqlite3_extended_errcode(db_) & 0xff) == SQLITE_ERROR) {
      error = std::string("not a saved progress store: ") + sqlite3_errmsg(db_);
      Close();
      return OpenResult::Damaged;
    }
    return fail(rc);
  }
  path_ = path;
  return OpenResult::Ok;
}

bool PrefsDatabase::MoveAside(const std::string& path, std::string& movedTo, std::string& error) {
  std::string base = path + ".damaged-" + Stamp();
  movedTo = base;
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(movedTo, ec)); ++n) movedTo = base + "-" + std::to_string(n);
  fs::rename(path, movedTo, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // A journal left by the damaged file belongs to it, not to the fresh store.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, movedTo + suffix, ignored);
  }
  return true;
}

void PrefsDatabase::OpenInMemory() {
  std::string ignored;
  TryOpen(":memory:", ignored);
  path_.clear();
}

void PrefsDatabase::Open(const std::string& path) {
  std::error_code ec;
  fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("Cannot make the saved progress folder " + folder.string() + ": " + ec.message() +
               "; progress of this run is kept in memory only");
    OpenInMemory();
    return;
  }

  std::string error;
  OpenResult r = TryOpen(path, error);
  if (r == OpenResult::Ok) return;
  if (r == OpenResult::Failed) {
    Log::Error("Cannot open the saved progress file " + path + " (" + error +
               "); the file is left as it is, and progress of this run is kept in memory only");
    OpenInMemory();
    return;
  }

  std::string movedTo, moveError;
  if (!MoveAside(path, movedTo, moveError)) {
    Log::Error("The saved progress file " + path + " is damaged or unreadable (" + error +
               ") and cannot be moved aside (" + moveError + "); progress of this run is kept in memory only");
    OpenInMemory();
    return;
  }
  Log::Error("The saved progress file " + path + " is damaged or unreadable (" + error + "); moved it to " + movedTo +
             " and started with empty progress");
  std::string again;
  if (TryOpen(path, again) != OpenResult::Ok) {
    Log::Error("Cannot make a new saved progress file " + path + " (" + again +
               "); progress of this run is kept in memory only");
    OpenInMemory();
  }
}

bool PrefsDatabase::Step(sqlite3_stmt* st, const std::string& what, const std::string& key) {
  if (Run(st) == SQLITE_DONE) return true;
  Log::Error("Cannot " + what + (key.empty() ? "" : " \"" + key + "\"") +
             " in the saved progress: " + sqlite3_errmsg(db_));
  return false;
}

std::optional<PrefsDatabase::Value> PrefsDatabase::Read(const std::string& key) { return Read(key, nullptr); }

std::optional<PrefsDatabase::Value> PrefsDatabase::ReadUnlessLocked(const std::string& key,
                                                                    std::chrono::milliseconds wait, bool& locked) {
  locked = false;
  if (!db_) return std::nullopt;
  deadline_ = std::chrono::steady_clock::now() + wait;
  sqlite3_busy_handler(db_, &WaitForDeadline, this);
  std::optional<Value> out = Read(key, &locked);
  if (db_) sqlite3_busy_timeout(db_, kReadWaitMs);
  return out;
}

std::optional<PrefsDatabase::Value> PrefsDatabase::Read(const std::string& key, bool* locked) {
  if (!db_) return std::nullopt;
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<Value> out;
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    Value v;
    int kind = sqlite3_column_int(select_, 0);
    int type = sqlite3_column_type(select_, 1);
    if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
      v.kind = Kind::Int;
      v.i = sqlite3_column_int64(select_, 1);
      out = v;
    } else if (kind == static_cast<int>(Kind::Float) && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      v.kind = Kind::Float;
      v.f = sqlite3_column_double(select_, 1);
      out = v;
    } else if (kind == static_cast<int>(Kind::Text) && type == SQLITE_TEXT) {
      v.kind = Kind::Text;
      const unsigned char* text = sqlite3_column_text(select_, 1);
      v.s.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
      out = v;
    } else {
      v.kind = Kind::Unknown;
      v.s = DescribeMismatch(select_);
      out = v;
    }
  }
  const std::string error = rc == SQLITE_ROW || rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  if (!error.empty() && locked && LockedOut(rc)) {
    *locked = true;  // the caller answers for it; the file itself is fine
    return std::nullopt;
  }
  if (!error.empty()) {
    // The file may hold healthy progress that could not be read just now: what this run would
    // write on top of a failed read must not reach it.
    Log::Error("Cannot read \"" + key + "\" from the saved progress file " + path_ + " (" + error +
               "); the file is left as it is, and progress of this run is kept in memory only");
    OpenInMemory();
    return std::nullopt;
  }
  return out;
}

std::string PrefsDatabase::Describe(sqlite3_stmt* st, int column) {
  switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(st, column));
    case SQLITE_FLOAT: {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g (a float)", sqlite3_column_double(st, column));
      return buf;
    }
    case SQLITE_TEXT: {
      const unsigned char* text = sqlite3_column_text(st, column);
      std::string s(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(st, column)));
      if (s.size() > 40) s = s.substr(0, 40) + "...";
      return "\"" + s + "\" (a text)";
    }
    case SQLITE_BLOB: return std::to_string(sqlite3_column_bytes(st, column)) + " bytes of binary data";
    default: return "nothing (null)";
  }
}

std::string PrefsDatabase::DescribeMismatch(sqlite3_stmt* st) {
  static const char* const kKindNames[] = {"1 (an integer)", "2 (a float)", "3 (a text)"};
  const int kind = sqlite3_column_int(st, 0);
  const std::string said = sqlite3_column_type(st, 0) == SQLITE_INTEGER && kind >= 1 && kind <= 3
                               ? kKindNames[kind - 1]
                               : Describe(st, 0) + ", which is no kind the store writes";
  return Describe(st, 1) + ", but its kind column says " + said;
}

bool PrefsDatabase::KeepUnreadable(const std::string& key) {
  if (!db_ || path_.empty()) return false;
  // Made when first needed (it is rare), so that opening the store never has to write.
  sqlite3_stmt* keep = nullptr;
  if (sqlite3_exec(db_, kUnreadableSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, kKeepUnreadable, -1, &keep, nullptr) != SQLITE_OK) {
    Log::Error("Cannot keep the unreadable value of \"" + key + "\" in the saved progress: " + sqlite3_errmsg(db_));
    sqlite3_finalize(keep);
    return false;
  }
  const std::string found = Stamp();
  sqlite3_bind_text(keep, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(keep, 2, found.data(), static_cast<int>(found.size()), SQLITE_TRANSIENT);
  const bool ok = Step(keep, "keep the unreadable value of", key);
  sqlite3_finalize(keep);
  return ok;
}

int PrefsDatabase::WaitForDeadline(void* self, int) {
  const auto left = static_cast<PrefsDatabase*>(self)->deadline_ - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(2)));
  return 1;
}

int PrefsDatabase::Run(sqlite3_stmt* st) {
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return rc;
}

bool PrefsDatabase::WriteAll(const Changes& changes) {
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  if (changes.deleteAll && Run(deleteAll_) != SQLITE_DONE) return false;
  for (const auto& [key, value] : changes.values) {
    sqlite3_stmt* st = value ? upsert_ : delete_;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
      sqlite3_bind_int(st, 2, static_cast<int>(value->kind));
      switch (value->kind) {
        case Kind::Int: sqlite3_bind_int64(st, 3, value->i); break;
        case Kind::Float: sqlite3_bind_double(st, 3, value->f); break;
        case Kind::Text:
          sqlite3_bind_text(st, 3, value->s.data(), static_cast<int>(value->s.size()), SQLITE_TRANSIENT);
          break;
        case Kind::Unknown: break;
      }
    }
    if (Run(st) != SQLITE_DONE) return false;
  }
  return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PrefsDatabase::Write(const Changes& changes, std::chrono::milliseconds wait, std::string& error) {
  if (!db_) {
    error = "no store is open";
    return false;
  }
  if (changes.Empty()) return true;
  // One wait for the whole group, however many statements wait for the lock: a save must not
  // hold a frame for long.
  deadline_ = std::chrono::steady_clock::now() + wait;
  sqlite3_busy_handler(db_, &WaitForDeadline, this);
  const bool ok = WriteAll(changes);
  const int code = sqlite3_extended_errcode(db_);
  if (!ok) {
    error = WriteError(code, sqlite3_errmsg(db_));
    // A full disk or an I/O error can roll the transaction back by itself; a transaction still
    // open is rolled back here. Either way no later statement commits part of the group.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_busy_timeout(db_, kReadWaitMs);
  if (!ok && code == SQLITE_READONLY_DBMOVED) Close();
  return ok;
}

}  // namespace tw
