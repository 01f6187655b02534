/*
 * Keeps events and buffer sends in one list, so their relative order survives; the queries filter
 * it by isSend and return copies or a count.
 */
#include "platform/services/TestEventAnalytics.h"

namespace tw {

void TestEventAnalytics::ReportEvent(const std::string& name, const EventParams& params) {
  calls_.push_back({false, name, params});
}

void TestEventAnalytics::SendEventsBuffer() { calls_.push_back({true, "", {}}); }

std::vector<EventAnalyticsCall> TestEventAnalytics::Events() const {
  std::vector<EventAnalyticsCall> out;
  for (const auto& c : calls_)
    if (!c.isSend) out.push_back(c);
  return out;
}

// Tests isSend as well, since a send is stored with an empty name and would match a query for one.
std::vector<EventAnalyticsCall> TestEventAnalytics::EventsNamed(const std::string& name) const {
  std::vector<EventAnalyticsCall> out;
  for (const auto& c : calls_)
    if (!c.isSend && c.name == name) out.push_back(c);
  return out;
}

int TestEventAnalytics::SendCount() const {
  int n = 0;
  for (const auto& c : calls_) n += c.isSend ? 1 : 0;
  return n;
}

}  // namespace tw
