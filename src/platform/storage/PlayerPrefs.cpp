#include "platform/storage/PlayerPrefs.h"

#include <filesystem>
#include <limits>
#include <mutex>

#include "platform/app/Application.h"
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

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  auto v = Db(s).Read(key);
  if (!v || v->kind != Kind::Int) return defaultValue;
  if (v->i < std::numeric_limits<int>::min() || v->i > std::numeric_limits<int>::max()) return defaultValue;
  return static_cast<int>(v->i);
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
