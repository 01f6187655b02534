/*
 * The call count doubles as the initialized state; events are appended regardless of it.
 */
#include "platform/services/TestProgressionAnalytics.h"

namespace tw {

void TestProgressionAnalytics::Initialize() { ++initializeCalls_; }

void TestProgressionAnalytics::Report(const ProgressionEvent& event) { events_.push_back(event); }

}  // namespace tw
