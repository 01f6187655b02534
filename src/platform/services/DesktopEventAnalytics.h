#pragma once
#include <string>
#include <vector>

#include "platform/services/EventAnalytics.h"

namespace tw {

/// Named events of the desktop game: buffered in memory and appended as JSON lines
/// ({"event": name, "params": {...}, "time": unix seconds}) to "analytics_events.jsonl" in
/// `folder` when the buffer is sent, and when the service is destroyed (replaced or reset).
class DesktopEventAnalytics final : public EventAnalytics {
 public:
  explicit DesktopEventAnalytics(std::string folder);
  ~DesktopEventAnalytics() override;

  void ReportEvent(const std::string& name, const EventParams& params) override;
  void SendEventsBuffer() override;

  /// Path of the file the events go to.
  const std::string& FilePath() const { return path_; }
  static const char* FileName() { return "analytics_events.jsonl"; }

 private:
  std::string path_;
  std::vector<std::string> buffer_;
};

}  // namespace tw
