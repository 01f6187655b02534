#pragma once
#include <cstdint>
#include <string>

namespace tw {

/// The persistent key-value store of saved progress: integers, floats and texts by key.
/// It lives in "prefs.db" in the data folder (Application::DataPath() unless UseFolder
/// says otherwise) and is opened at first use. Every write outside a Transaction is committed
/// before it returns, so a killed process keeps every value written before. A write the file
/// cannot take (another program holds its lock, the disk is full or failing) writes nothing of
/// itself, is reported, and is kept in memory: reads see it, and it is written with the next
/// write, Save or Close. A read another program's lock keeps out waits as briefly and gives
/// what the run last read or wrote under the key. A damaged file is reported in the log and
/// moved aside, and the store starts empty; a file that cannot be opened or read is reported
/// and left alone, and the run keeps its progress in memory. Main thread only.
class PlayerPrefs {
 public:
  /// What an integer key holds, for a caller that must tell a missing key from one it cannot use.
  struct StoredInt {
    enum class State { Missing, Ok, Unreadable };
    State state = State::Missing;
    int64_t value = 0;        ///< when Ok: the whole stored integer, which may lie beyond 32 bits
    std::string description;  ///< when Unreadable: what the key holds and why it is no integer, for messages
  };
  static StoredInt GetStoredInt(const std::string& key);

  /// The kind of value a key holds; Other for a value the store cannot read (binary data, or a
  /// value its kind column disagrees with).
  enum class Held { Missing, Int, Float, Text, Other };
  static Held KindOf(const std::string& key);

  /// The stored integer, or `defaultValue` when the key is missing or holds another kind. A
  /// value it cannot read as a 32-bit integer (too large, a float, a text, binary data) is
  /// reported and kept aside in the file (see KeepAside) before the default is returned, so
  /// that a later write does not lose it.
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
  /// Copies what the file holds under `key` into its table "prefs_unreadable" (once per
  /// distinct value), for a caller about to replace a value it cannot use. Gives the words for
  /// the caller's message (", and the value is kept in the table prefs_unreadable of FILE"), or
  /// nothing when it could not (the store runs in memory, or the file does not take the copy).
  static std::string KeepAside(const std::string& key);
  /// Writes what earlier writes could not; true when nothing is left unwritten.
  static bool Save();

  /// Makes the writes made while it lives one save: reads see them at once, Commit writes
  /// them all in one transaction, and when it is dropped without Commit (or the process is
  /// killed before) none of them are written. Transactions nest and join the outermost one.
  class Transaction {
   public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    /// False (logged) when the file did not take the writes: none of them is written, and
    /// they are kept in memory for the next write, Save or Close.
    bool Commit();

   private:
    bool open_ = false;
  };

  /// Points the store at `folder` (closing the open file); empty follows the data folder.
  static void UseFolder(const std::string& folder);
  /// Writes what is still unwritten (logged as lost when the file does not take it), then
  /// closes the file; the next call opens it again (a restart, as tests see it). Called at quit.
  static void Close();
  /// Path of the database file in use; empty when the store runs in memory only.
  static std::string FilePath();
  /// File name of the store inside its folder.
  static const char* FileName() { return "prefs.db"; }
};

}  // namespace tw
