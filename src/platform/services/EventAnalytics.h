#pragma once
#include <string>

#include "platform/services/EventParams.h"

namespace tw {

/// The analytics service that takes named events with a parameter map. Events are buffered
/// by the service and handed over when asked. Main thread only. Reach the current one
/// through `Services::Analytics()` (none when the game has no client).
class EventAnalytics {
 public:
  virtual ~EventAnalytics() = default;
  /// Reports an event. The parameters are copied: the caller may refill its map at once.
  virtual void ReportEvent(const std::string& name, const EventParams& params) = 0;
  /// Hands the buffered events over now.
  virtual void SendEventsBuffer() = 0;
};

}  // namespace tw
