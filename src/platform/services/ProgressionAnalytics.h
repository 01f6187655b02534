#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tw {

/// Status of a progression event.
enum class ProgressionStatus { Undefined, Start, Complete, Fail };

/// "Undefined", "Start", "Complete" or "Fail".
const char* ProgressionStatusName(ProgressionStatus status);

/// One progression event: a status, one to three progression texts and an optional score.
struct ProgressionEvent {
  ProgressionStatus status = ProgressionStatus::Undefined;
  std::vector<std::string> texts;
  std::optional<int> score;
  bool operator==(const ProgressionEvent&) const = default;
};

/// The analytics service that takes progression events. It is initialised once; events
/// before that are logged and dropped. Main thread only. Reach the current one through
/// `Services::Progression()`.
class ProgressionAnalytics {
 public:
  virtual ~ProgressionAnalytics() = default;
  /// Starts the service; later calls are ignored.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  /// Reports one event (1 to 3 texts; more are a programming error).
  virtual void Report(const ProgressionEvent& event) = 0;

  /// Reports an event with one to three texts; empty trailing texts are left out.
  void AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                           const std::string& progression2 = "", const std::string& progression3 = "");
  /// The same with an integer score.
  void AddProgressionEvent(ProgressionStatus status, const std::string& progression1, const std::string& progression2,
                           const std::string& progression3, int score);
};

}  // namespace tw
