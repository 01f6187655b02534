#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/math/Color.h"
#include "platform/services/AdNotification.h"
#include "platform/services/AdTypes.h"
#include "platform/services/Signal.h"

namespace tw {

/// Notifications of one full-screen kind (interstitial or rewarded).
struct FullScreenAdEvents {
  Signal<const AdInfo&> loaded;
  Signal<const AdInfo&, const AdError&> loadFailed;
  Signal<const AdInfo&> displayed;
  Signal<const AdInfo&, const AdError&> displayFailed;
  Signal<const AdInfo&> clicked;
  Signal<const AdInfo&> hidden;
  /// Rewarded advertisements only.
  Signal<const AdInfo&, const AdReward&> rewardReceived;
};

/// The ad-mediation network: banner, interstitial and rewarded advertisements.
/// Every notification is delivered on the main thread in the engine's deliver phase (after
/// LateUpdate), never during the call that caused it; the initialised notification thus
/// always comes after `Initialize` has returned. Notifications queued during a delivery wait
/// for the next frame. Reach the current network through `Services::Ads()`.
class AdNetwork : public EngineSystem {
 public:
  ~AdNetwork() override;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  /// Starts the network; `initialized` follows in a later deliver phase.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;

  /// Makes the banner; a show asked for before this takes effect now.
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
  /// Shows the banner, at once or as soon as it is created.
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  /// Answers at once whether an interstitial is loaded for the unit.
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  /// Shows the loaded interstitial; `displayed` or `displayFailed` follows, then `hidden`.
  virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "") = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  /// Shows the loaded rewarded advertisement; `hidden` follows, and `rewardReceived` when it
  /// was watched to the end.
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "") = 0;

  /// The network is ready to load advertisements.
  Signal<> initialized;
  FullScreenAdEvents interstitial;
  FullScreenAdEvents rewarded;

  /// Per-frame work, then the notifications that are due, in the order they were queued.
  void DeliverCallbacks() final;

  /// Makes sure the current engine calls this network every frame.
  void AttachToCurrentEngine();

 protected:
  /// Queues a notification for the deliver phase of frame `frame` (Time::FrameCount());
  /// -1, or a frame already past, means the next deliver phase.
  void Post(const AdNotification& n, int64_t frame = -1);
  /// Called each deliver phase before the due notifications go out (timers, clicks).
  virtual void Advance() {}
  /// Called right before a notification reaches the subscribers.
  virtual void WillDeliver(const AdNotification&) {}
  /// Called at the end of each deliver phase, when the frame's notifications have gone out.
  virtual void Delivered() {}

 private:
  struct Pending {
    int64_t frame;
    uint64_t seq;
    AdNotification n;
  };
  void Emit(const AdNotification& n);
  std::vector<Pending> pending_;
  uint64_t seq_ = 0;
};

}  // namespace tw

/// Declares every operation of AdNetwork as an override, in a class that implements them all
/// (the desktop network and the test network); the interface above says what each does.
#define TW_AD_NETWORK_OVERRIDES                                                                   \
  void SetSdkKey(const std::string& key) override;                                                \
  void SetUserId(const std::string& userId) override;                                             \
  void Initialize() override;                                                                     \
  bool IsInitialized() const override;                                                            \
                                                                                                  \
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;               \
  void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;               \
  void ShowBanner(const std::string& adUnitId) override;                                          \
  void HideBanner(const std::string& adUnitId) override;                                          \
                                                                                                  \
  void LoadInterstitial(const std::string& adUnitId) override;                                    \
  bool IsInterstitialReady(const std::string& adUnitId) const override;                           \
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "") override; \
                                                                                                  \
  void LoadRewardedAd(const std::string& adUnitId) override;                                      \
  bool IsRewardedAdReady(const std::string& adUnitId) const override;                             \
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "") override
