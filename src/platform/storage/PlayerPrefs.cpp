#include "platform/storage/PlayerPrefs.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/storage/PrefsDatabase.h"

namespace tw {

namespace {

using Kind = PrefsDatabase::Kind;
using Changes = PrefsDatabase::Changes;

// How long one save waits in all for another program's lock on the file: long enough for
// another copy of the game to finish a save of its own, short enough not to stall a frame.
constexpr std::chrono::milliseconds kSaveWait{100};
constexpr std::chrono::milliseconds kNoWait{0};

struct Store {
  std::mutex mutex;
  PrefsDatabase db;
  std::string folderOverride;
  std::string openFolder;  // folder the open database belongs to
  Changes pending;         // writes the file has not taken yet
  Changes save;            // writes of the open transaction
  Changes known;           // what the open file held by this run's last read or write of each key
  bool lockedOut = false;  // a read found another program's lock and was answered from `known`
  int saveDepth = 0;
  bool saveDropped = false;  // a nested transaction was dropped, and with it the whole save
};

Store& S() {
  static Store s;
  return s;
}

// The database for the folder in use, opened (again) when the folder changed.
PrefsDatabase& Db(Store& s) {
  const std::string& folder = s.folderOverride.empty() ? Application::DataPath() : s.folderOverride;
  if (!s.db.IsOpen() || folder != s.openFolder) {
    s.db.Close();
    s.db.Open((std::filesystem::path(folder) / PlayerPrefs::FileName()).string());
    s.openFolder = folder;
    s.known = {};
    s.lockedOut = false;
  }
  return s.db;
}

std::string Where(const std::string& path) {
  return path.empty() ? std::string("the saved progress") : "the saved progress file " + path;
}

// What the run holds under `key`: the open save first, then what waits to be written, then the file.
std::optional<PrefsDatabase::Value> Lookup(Store& s, const std::string& key) {
  if (s.saveDepth > 0)
    if (const auto* v = s.save.Find(key)) return *v;
  if (const auto* v = s.pending.Find(key)) return *v;
  PrefsDatabase& db = Db(s);
  const auto* known = db.Path().empty() ? nullptr : s.known.Find(key);
  std::optional<PrefsDatabase::Value> v;
  if (!known) {
    v = db.Read(key);
  } else {
    // A key this run has read or written already: another program's lock (at a level start, say)
    // holds the frame only briefly, once, and the run plays on with what the file held then.
    bool locked = false;
    v = db.ReadUnlessLocked(key, s.lockedOut ? kNoWait : kSaveWait, locked);
    if (locked) {
      if (!std::exchange(s.lockedOut, true))
        Log::Warning("Cannot read " + Where(db.Path()) +
                     " now (another program holds the file's lock); playing on with the values this run last "
                     "read or wrote");
      return *known;
    }
    s.lockedOut = false;
  }
  if (!db.Path().empty()) s.known.values[key] = v;
  return v;
}

// Writes what waits with `changes` on top, all in one transaction. When the file does not take
// them all of it waits for the next write, or, when `closing`, is lost.
bool WriteNow(Store& s, const Changes& changes, bool closing = false) {
  Changes all = s.pending;
  all.Add(changes);
  if (all.Empty()) return true;
  PrefsDatabase& db = Db(s);
  const std::string where = Where(db.Path());
  std::string error;
  if (db.Write(all, kSaveWait, error)) {
    s.known.Add(all);
    s.lockedOut = false;
    // Once the store has fallen back to memory, what waited there stays in memory: no file has it.
    if (!s.pending.Empty() && db.Path().empty())
      Log::Warning(s.pending.Keys() +
                   ", which an earlier save could not write, stay in memory with the rest of "
                   "this run's progress; no file holds them");
    else if (!s.pending.Empty())
      Log::Info(where + " now holds " + s.pending.Keys() +
                ", kept in memory since an earlier save could not write them");
    s.pending = {};
    return true;
  }
  const std::string failed = "Cannot save " + all.Keys() + " in " + where + " (" + error + ")";
  if (closing) {
    Log::Error(failed + " before closing it: these values are lost");
    s.pending = {};
  } else {
    // A file deleted or replaced under the store has been let go of (see PrefsDatabase::Write):
    // what is at the path now is no longer the file that kept the earlier values.
    Log::Error(failed + ": none of them is written" + (db.IsOpen() ? ", so the file keeps its earlier values" : "") +
               "; they are kept in memory and written at the next save or at quit");
    s.pending = std::move(all);
  }
  return false;
}

// Writes that join the open save, or are written at once.
void Apply(Store& s, const Changes& c) {
  if (s.saveDepth > 0)
    s.save.Add(c);
  else
    WriteNow(s, c);
}

void Change(Store& s, const std::string& key, std::optional<PrefsDatabase::Value> value) {
  Changes c;
  c.values[key] = std::move(value);
  Apply(s, c);
}

std::optional<PrefsDatabase::Value> Of(Kind kind, int64_t i, double f, std::string text) {
  PrefsDatabase::Value v;
  v.kind = kind;
  v.i = i;
  v.f = f;
  v.s = std::move(text);
  return v;
}

std::string KeptNote(PrefsDatabase& db, const std::string& key) {
  return db.KeepUnreadable(key) ? ", and the value is kept in the table prefs_unreadable of " + db.Path() : "";
}

void CloseStore(Store& s) {
  WriteNow(s, {}, true);
  s.db.Close();
}

std::string FloatText(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace

PlayerPrefs::StoredInt PlayerPrefs::GetStoredInt(const std::string& key) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  StoredInt out;
  auto v = Lookup(s, key);
  if (!v) return out;
  if (v->kind == Kind::Int) {
    out.state = StoredInt::State::Ok;
    out.value = v->i;
    return out;
  }
  out.state = StoredInt::State::Unreadable;
  switch (v->kind) {
    case Kind::Float: out.description = FloatText(v->f) + " (a float), which is not a 32-bit integer"; break;
    case Kind::Text: out.description = "\"" + v->s + "\" (a text), which is not a 32-bit integer"; break;
    default: out.description = v->s; break;
  }
  return out;
}

PlayerPrefs::Held PlayerPrefs::KindOf(const std::string& key) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  auto v = Lookup(s, key);
  if (!v) return Held::Missing;
  switch (v->kind) {
    case Kind::Int: return Held::Int;
    case Kind::Float: return Held::Float;
    case Kind::Text: return Held::Text;
    default: return Held::Other;
  }
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  const StoredInt v = GetStoredInt(key);
  if (v.state == StoredInt::State::Missing) return defaultValue;
  if (v.state == StoredInt::State::Ok && v.value >= std::numeric_limits<int>::min() &&
      v.value <= std::numeric_limits<int>::max())
    return static_cast<int>(v.value);
  const std::string held =
      v.state == StoredInt::State::Ok ? std::to_string(v.value) + ", which is not a 32-bit integer" : v.description;
  Store& s = S();
  std::lock_guard lock(s.mutex);
  const std::string kept = KeptNote(Db(s), key);
  Log::Error("Saved progress key \"" + key + "\" holds " + held + "; it reads as " + std::to_string(defaultValue) +
             kept);
  return defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  Change(s, key, Of(Kind::Int, value, 0, {}));
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  auto v = Lookup(s, key);
  if (!v || v->kind != Kind::Float) return defaultValue;
  return static_cast<float>(v->f);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  Change(s, key, Of(Kind::Float, 0, value, {}));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  auto v = Lookup(s, key);
  if (!v || v->kind != Kind::Text) return defaultValue;
  return v->s;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  Change(s, key, Of(Kind::Text, 0, 0, value));
}

bool PlayerPrefs::HasKey(const std::string& key) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return Lookup(s, key).has_value();
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  Change(s, key, std::nullopt);
}

void PlayerPrefs::DeleteAll() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  Changes c;
  c.deleteAll = true;
  Apply(s, c);
}

std::string PlayerPrefs::KeepAside(const std::string& key) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return KeptNote(Db(s), key);
}

bool PlayerPrefs::Save() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return WriteNow(s, {});
}

PlayerPrefs::Transaction::Transaction() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  ++s.saveDepth;
  open_ = true;
}

PlayerPrefs::Transaction::~Transaction() {
  if (!open_) return;
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (--s.saveDepth > 0) {
    s.saveDropped = true;
    return;
  }
  s.save = {};
  s.saveDropped = false;
}

bool PlayerPrefs::Transaction::Commit() {
  if (!open_) return false;
  open_ = false;
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (--s.saveDepth > 0) return true;
  const Changes save = std::move(s.save);
  s.save = {};
  if (std::exchange(s.saveDropped, false)) {
    Log::Error("A save of " + save.Keys() + " is not written: a part of it was given up");
    return false;
  }
  return WriteNow(s, save);
}

void PlayerPrefs::UseFolder(const std::string& folder) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  CloseStore(s);
  s.folderOverride = folder;
}

void PlayerPrefs::Close() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  CloseStore(s);
}

std::string PlayerPrefs::FilePath() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return Db(s).Path();
}

}  // namespace tw
