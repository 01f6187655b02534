#pragma once
#include <functional>
#include <string>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/services/EventParams.h"

namespace Ads {

/// The one advertisement manager of the process; survives scene loads.
///
/// Still in its least form: the counters, statics and the show/readiness calls as they behave
/// with no advertisement loaded (callbacks run at once). The ad network itself comes with the
/// ad display manager.
class AdsDisplay final : public tw::Component {
  TW_COMPONENT(AdsDisplay)

 public:
  using Callback = std::function<void()>;

  float AdsTimer = 45;
  float AdsCountDown = 45;
  /// Rewards granted in the current attempt.
  float rewardCount = 0;
  int rewardCall = 0;
  std::string devKey;
  std::string appId;
  std::string sdkKey;
  std::string bannerAdUnit;
  std::string interAdUnit;
  std::string rewardedAdUnit;
  tw::Color bannerColor{0, 0, 0, 1};

  static tw::Handle<AdsDisplay> instance;
  /// Failures of the current level.
  static int LvlRedo_Count;
  /// Once-per-process guard of the saved-level deletion: -1 until used.
  static int DeleteSave;
  static tw::EventParams EventParams;
  static std::string interPlace;
  static std::string rewPlace;
  static Callback closedCallback_Interst;
  static Callback closedCallback_Vid;

  void Awake() override;

  static bool InterstitialReady();
  static bool RewardedAdReady();
  static void ShowInterstitial(Callback onClosed, const std::string& placement);
  static void ShowRewarded(Callback onClosed);
  void AdsOff();
};

}  // namespace Ads
