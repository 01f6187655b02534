#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

/// The game's log: info, warning and error lines, printed to standard error. Any thread may write.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  /// When false, nothing is printed (captures still record). For quiet benchmarks.
  static void SetEchoToStderr(bool on);
};

/// Records every log line written while it lives, so a test can check the system's messages
/// word for word. Captures nest; each sees the lines written during its own life.
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  /// True when some line's text is exactly `text`.
  bool Has(std::string_view text) const;
  /// True when some line's text contains `part`.
  bool HasPart(std::string_view part) const;
  int Count(LogLevel level) const;
  /// Texts of the lines of one level.
  std::vector<std::string> Texts(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
  bool echo_;
  bool prevEcho_;
};

}  // namespace tw
