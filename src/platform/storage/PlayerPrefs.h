#pragma once
#include <string>

namespace tw {

/// The persistent key-value store of saved progress: integers, floats and texts by key.
/// It lives in "prefs.db" in the data folder (Application::DataPath() unless UseFolder
/// says otherwise) and is opened at first use. Every write is committed before it returns,
/// so a killed process keeps every value written before. A damaged or unreadable file is
/// reported in the log and moved aside, and the store starts empty. Main thread only.
class PlayerPrefs {
 public:
  /// The stored integer, or `defaultValue` when the key is missing or holds another kind.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  /// The stored float, or `defaultValue` when the key is missing or holds another kind.
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  /// The stored text, or `defaultValue` when the key is missing or holds another kind.
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  /// True when the key holds a value of any kind.
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  /// Removes every key.
  static void DeleteAll();
  /// Writes are committed at once; kept for callers that ask for an explicit save.
  static void Save();

  /// Points the store at `folder` (closing the open file); empty follows the data folder.
  static void UseFolder(const std::string& folder);
  /// Closes the file; the next call opens it again (a restart, as tests see it).
  static void Close();
  /// Path of the database file in use; empty when the store runs in memory only.
  static std::string FilePath();
  /// File name of the store inside its folder.
  static const char* FileName() { return "prefs.db"; }
};

}  // namespace tw
