#pragma once
#include <string>
#include <vector>

#include "platform/services/EventAnalytics.h"

namespace tw {

/// One call made to the test analytics service: an event, or a send of the buffer
/// (then `name` is empty).
struct EventAnalyticsCall {
  bool isSend = false;
  std::string name;
  EventParams params;
};

/// The recording analytics service of tests.
class TestEventAnalytics : public EventAnalytics {
 public:
  void ReportEvent(const std::string& name, const EventParams& params) override;
  void SendEventsBuffer() override;

  /// Every call, in order.
  const std::vector<EventAnalyticsCall>& Calls() const { return calls_; }
  /// The reported events only, in order.
  std::vector<EventAnalyticsCall> Events() const;
  /// The events named `name`, in order.
  std::vector<EventAnalyticsCall> EventsNamed(const std::string& name) const;
  /// How many times the buffer was sent.
  int SendCount() const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<EventAnalyticsCall> calls_;
};

}  // namespace tw
