#include "platform/storage/PlayerPrefs.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <mutex>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/storage/PrefsDatabase.h"

namespace tw {

namespace {

struct Store {
  std::mutex mutex;
  PrefsDatabase db;
  std::string folderOverride;
  std::string openFolder;  // folder the open database belongs to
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
  }
  return s.db;
}

using Kind = PrefsDatabase::Kind;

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
  auto v = Db(s).Read(key);
  if (!v) return out;
  if (v->kind == Kind::Int) {
    out.state = StoredInt::State::Ok;
    out.value = v->i;
    return out;
  }
  out.state = StoredInt::State::Unreadable;
  switch (v->kind) {
    case Kind::Float: out.description = FloatText(v->f) + " (a float)"; break;
    case Kind::Text: out.description = "\"" + v->s + "\" (a text)"; break;
    default: out.description = v->s; break;
  }
  return out;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  const StoredInt v = GetStoredInt(key);
  if (v.state == StoredInt::State::Missing) return defaultValue;
  if (v.state == StoredInt::State::Ok && v.value >= std::numeric_limits<int>::min() &&
      v.value <= std::numeric_limits<int>::max())
    return static_cast<int>(v.value);
  const std::string held = v.state == StoredInt::State::Ok ? std::to_string(v.value) : v.description;
  Store& s = S();
  std::lock_guard lock(s.mutex);
  PrefsDatabase& db = Db(s);
  const bool kept = db.KeepUnreadable(key);
  Log::Error("Saved progress key \"" + key + "\" holds " + held + ", which is not a 32-bit integer; it reads as " +
             std::to_string(defaultValue) +
             (kept ? ", and the value is kept in the table prefs_unreadable of " + db.Path() : std::string()));
  return defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  PrefsDatabase::Value v;
  v.kind = Kind::Int;
  v.i = value;
  Db(s).Write(key, v);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  auto v = Db(s).Read(key);
  if (!v || v->kind != Kind::Float) return defaultValue;
  return static_cast<float>(v->f);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  PrefsDatabase::Value v;
  v.kind = Kind::Float;
  v.f = value;
  Db(s).Write(key, v);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  auto v = Db(s).Read(key);
  if (!v || v->kind != Kind::Text) return defaultValue;
  return v->s;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  PrefsDatabase::Value v;
  v.kind = Kind::Text;
  v.s = value;
  Db(s).Write(key, v);
}

bool PlayerPrefs::HasKey(const std::string& key) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return Db(s).Read(key).has_value();
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  Db(s).Delete(key);
}

void PlayerPrefs::DeleteAll() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  Db(s).DeleteAll();
}

void PlayerPrefs::Save() {
  // Every write has been committed already; opening makes sure the file exists.
  Store& s = S();
  std::lock_guard lock(s.mutex);
  Db(s);
}

PlayerPrefs::Transaction::Transaction() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  open_ = Db(s).Begin();
}

PlayerPrefs::Transaction::~Transaction() {
  if (!open_) return;
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.db.Rollback();
}

bool PlayerPrefs::Transaction::Commit() {
  if (!open_) return false;
  open_ = false;
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return s.db.Commit();
}

void PlayerPrefs::UseFolder(const std::string& folder) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.db.Close();
  s.folderOverride = folder;
}

void PlayerPrefs::Close() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.db.Close();
}

std::string PlayerPrefs::FilePath() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return Db(s).Path();
}

}  // namespace tw
