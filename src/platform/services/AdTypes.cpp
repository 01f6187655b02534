/*
 * Maps the ad enums to fixed names with static lifetime, so a caller never frees them or gets
 * null.
 */
#include "platform/services/AdTypes.h"
#include "platform/services/AdNotification.h"

namespace tw {

// A value outside the enumerators matches no case and leaves the switch for "?".
const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "Banner";
    case AdKind::Interstitial: return "Interstitial";
    case AdKind::Rewarded: return "Rewarded";
  }
  return "?";
}

// Uses the same "?" fallback as AdKindName.
const char* AdEventName(AdEvent event) {
  switch (event) {
    case AdEvent::Initialized: return "Initialized";
    case AdEvent::Loaded: return "Loaded";
    case AdEvent::LoadFailed: return "LoadFailed";
    case AdEvent::Displayed: return "Displayed";
    case AdEvent::DisplayFailed: return "DisplayFailed";
    case AdEvent::Clicked: return "Clicked";
    case AdEvent::Hidden: return "Hidden";
    case AdEvent::RewardReceived: return "RewardReceived";
  }
  return "?";
}

}  // namespace tw
