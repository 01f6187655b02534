#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/services/AdTypes.h"
#include "platform/services/EventParams.h"

namespace tw {
class HttpAsyncGet;
}

namespace Ads {

/// The one advertisement manager of the process; survives scene loads. It starts the
/// attribution and ad-mediation services, keeps an interstitial and a rewarded advertisement
/// loaded (a failed load is tried again after a growing delay), shows the banner at the bottom
/// centre, shows the full-screen kinds on request with a close callback, counts granted
/// rewards and reports every advertisement step as an analytics event.
class AdsDisplay final : public tw::Component {
  TW_COMPONENT(AdsDisplay)

 public:
  using Callback = std::function<void()>;

  /// Start value of `AdsCountDown`; the run controller overwrites it every frame.
  float AdsTimer = 45;
  /// Set back to `AdsTimer` by ShowInterstitial; counted down by the run controller.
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
  /// Page fetched by the connectivity probe (a status of 200 to 298 means online).
  std::string connectionProbeUrl;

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
  void Start() override;
  void OnDestroy() override;
  void DeclareMethods(tw::MethodList& m) override;

  static bool InterstitialReady();
  /// Reports "video_ads_available", then answers whether a rewarded advertisement is loaded.
  static bool RewardedAdReady();
  /// Shows the interstitial when one is loaded, else runs `onClosed` at once.
  static void ShowInterstitial(Callback onClosed, const std::string& placement);
  /// Shows the rewarded advertisement when one is loaded, else runs `onClosed` at once.
  static void ShowRewarded(Callback onClosed);
  /// The connection state last measured. Never blocks: a probe in the background refreshes
  /// it (at most one at a time, with a time-out); until the first answer it reads false.
  static bool InternetConnection_Test();
  void AdsOff();

  // Start-up and loading steps, in the order the services need them.
  void InitializeSdks();
  void ShowBanner();
  void OnSdkInitialized();
  void InitializeInterstitialAds();
  void InitializeBannerAds();
  void InitializeRewardedAds();
  void LoadInterstitial();
  void LoadRewarded();

  // Handlers of the ad network's notifications.
  void OnInterstitialLoaded();
  void OnInterstitialLoadFailed(int errorCode);
  void OnInterstitialDisplayed();
  void OnInterstitialClicked();
  void OnInterstitialHidden();
  void OnInterstitialDisplayFailed();
  void OnRewardedLoaded();
  void OnRewardedLoadFailed(int errorCode);
  void OnRewardedDisplayed();
  void OnRewardedClicked();
  void OnRewardReceived();
  void OnRewardedHidden();
  void OnRewardedDisplayFailed();

  /// Delay before the next try after `failures` failed loads in a row: 2 s doubling to 64 s.
  static float RetryDelay(int failures);
  /// The per-install user id of the ad network: made once, kept in the saved store.
  static std::string InstallUserId();
  /// Time between two connectivity probes, in seconds of unscaled time.
  static constexpr double kProbeInterval = 30;
  /// Time-out of one connectivity probe.
  static constexpr double kProbeTimeout = 3;
  /// Forgets the measured connection state and any probe in flight (tests, a new process).
  static void ResetConnectionState();

 private:
  /// One advertisement event: buffered events sent, map refilled, "connection" probed.
  static void SendAdEvent(const std::string& name, const std::string& adType, const std::string& placement,
                          const std::string& result);
  static void StartConnectionProbe(const std::string& url);

  int interFailures_ = 0;
  int rewardedFailures_ = 0;
  bool subscribed_ = false;
};

}  // namespace Ads
