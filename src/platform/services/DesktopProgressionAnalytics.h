#pragma once
#include <string>

#include "platform/services/ProgressionAnalytics.h"

namespace tw {

/// Progression events of the desktop game, appended as JSON lines ({"status": "Start",
/// "progression": [...], "score": n, "time": unix seconds}) to "progression_events.jsonl"
/// in `folder`.
class DesktopProgressionAnalytics : public ProgressionAnalytics {
 public:
  explicit DesktopProgressionAnalytics(std::string folder);

  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  void Report(const ProgressionEvent& event) override;

  const std::string& FilePath() const { return path_; }
  static const char* FileName() { return "progression_events.jsonl"; }

 private:
  std::string path_;
  bool initialized_ = false;
};

}  // namespace tw
