#pragma once
#include "platform/services/AdTypes.h"

namespace tw {

/// The notifications an ad network sends.
enum class AdEvent { Initialized, Loaded, LoadFailed, Displayed, DisplayFailed, Clicked, Hidden, RewardReceived };

/// One notification, as queued for delivery on the main thread.
struct AdNotification {
  AdEvent event = AdEvent::Initialized;
  AdInfo info;
  AdError error;    ///< LoadFailed, DisplayFailed
  AdReward reward;  ///< RewardReceived
};

/// "Initialized", "Loaded", "LoadFailed", "Displayed", "DisplayFailed", "Clicked", "Hidden",
/// "RewardReceived".
const char* AdEventName(AdEvent event);

}  // namespace tw
