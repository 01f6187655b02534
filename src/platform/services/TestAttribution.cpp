/*
 * Logs Init and Start in one list, so their order can be checked.
 */
#include "platform/services/TestAttribution.h"

namespace tw {

void TestAttribution::Init(const std::string& devKey, const std::string& appId) {
  calls_.push_back({"Init", devKey, appId});
}

void TestAttribution::Start() { calls_.push_back({"Start", "", ""}); }

}  // namespace tw
