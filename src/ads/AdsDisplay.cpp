/*
 * Awake claims the static instance, Start brings up the services, and the network's initialised
 * notification then subscribes the handlers and requests the first loads. From there each
 * full-screen kind runs in a loop: a failed load schedules a retry, while a close or a failed
 * display loads the next one and runs the stored callback. Show requests are static and leave that
 * callback in a static field for the later notifications. Reports go through SendAdEvent, which
 * refills one shared parameter map and reads the connection state, kept outside the component.
 */
#include "ads/AdsDisplay.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "core/GameManager.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/math/NumberText.h"
#include "platform/net/Http.h"
#include "platform/scene/GameObject.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"

namespace Ads {

tw::Handle<AdsDisplay> AdsDisplay::instance;
int AdsDisplay::LvlRedo_Count = 0;
int AdsDisplay::DeleteSave = -1;
tw::EventParams AdsDisplay::EventParams;
std::string AdsDisplay::interPlace;
std::string AdsDisplay::rewPlace = "ad_on_replay";
AdsDisplay::Callback AdsDisplay::closedCallback_Interst;
AdsDisplay::Callback AdsDisplay::closedCallback_Vid;

namespace {

// The connectivity probe: the last answer, and the request that will give the next one.
struct ConnectionState {
  bool connected = false;
  // Tells "no answer yet" apart from "measured as offline", since both leave `connected` false.
  bool measured = false;
  double lastStart = 0;
  // Non-null marks a probe in flight and blocks a second one; the answer clears it.
  std::shared_ptr<tw::HttpAsyncGet> probe;
};

ConnectionState& Conn() {
  static ConnectionState s;
  return s;
}

// Unscaled, so pausing or slowing the game does not stretch the probe interval.
double Now() { return tw::Engine::HasCurrent() ? tw::Time::UnscaledTime() : 0.0; }

/// Runs `step` on the live manager, if any: the network's notifications may outlive it.
template <class F>
auto OnManager(F step) {
  // Accepts whatever arguments an event passes and drops them; handlers that need the error code
  // have a lambda of their own. The manager is looked up at call time, not captured.
  return [step](auto&&...) {
    if (AdsDisplay* ads = AdsDisplay::instance.get()) step(*ads);
  };
}

// The seed mixes the clock into two draws of the random device, so it does not rest on the device
// alone. Each digit takes the low four bits of one draw: 11 gives 'b'.
std::string RandomHex(int digits) {
  std::random_device device;
  std::mt19937_64 gen((static_cast<uint64_t>(device()) << 32) ^ device() ^
                      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < digits; ++i) out += kHex[gen() & 15];
  return out;
}

}  // namespace

// Invoke and CancelInvoke find methods by these strings, so a name changed here must change in the
// load-failure handlers too.
void AdsDisplay::DeclareMethods(tw::MethodList& m) {
  m.Add("LoadInterstitial", &AdsDisplay::LoadInterstitial, this);
  m.Add("LoadRewarded", &AdsDisplay::LoadRewarded, this);
  m.Add("AdsOff", &AdsDisplay::AdsOff, this);
}

void AdsDisplay::Awake() {
  AdsCountDown = AdsTimer;
  if (instance && instance.get() != this) {
    tw::Destroy(gameObject());  // the copy a reloaded first scene brings
    return;
  }
  instance = this;
  gameObject()->DontDestroyOnLoad();
}

void AdsDisplay::Start() {
  // Awake only asks for a duplicate's destruction; should Start still run on it, the services must
  // not be initialised twice.
  if (instance.get() != this) return;
  InitializeSdks();
  if (!connectionProbeUrl.empty()) StartConnectionProbe(connectionProbeUrl);
}

void AdsDisplay::OnDestroy() {
  // A duplicate on its way out must leave the live manager's probe running.
  if (instance.get() != this) return;
  // A probe that answers after the manager has gone must not change anything.
  if (Conn().probe) Conn().probe->Cancel();
  Conn().probe.reset();
}

// ---- Start-up ------------------------------------------------------------------------

void AdsDisplay::InitializeSdks() {
  tw::AttributionService& attribution = tw::Services::Attribution();
  attribution.Init(devKey, appId);
  attribution.Start();
  tw::AdNetwork& ads = tw::Services::Ads();
  ads.SetSdkKey(sdkKey);
  ads.SetUserId(InstallUserId());
  ads.Initialize();
  ads.initialized.Subscribe(OnManager([](AdsDisplay& a) { a.OnSdkInitialized(); }));
  ShowBanner();
}

void AdsDisplay::ShowBanner() {
  // Asked for before the banner exists: the network shows it as soon as it is created.
  tw::Services::Ads().ShowBanner(bannerAdUnit);
}

void AdsDisplay::OnSdkInitialized() {
  if (subscribed_) return;  // a second initialised notification must not double the handlers
  subscribed_ = true;
  InitializeInterstitialAds();
  InitializeBannerAds();
  InitializeRewardedAds();
}

void AdsDisplay::InitializeInterstitialAds() {
  tw::FullScreenAdEvents& ev = tw::Services::Ads().interstitial;
  ev.loaded.Subscribe(OnManager([](AdsDisplay& a) { a.OnInterstitialLoaded(); }));
  ev.loadFailed.Subscribe([](const tw::AdInfo&, const tw::AdError& e) {
    if (AdsDisplay* a = instance.get()) a->OnInterstitialLoadFailed(e.code);
  });
  ev.displayed.Subscribe(OnManager([](AdsDisplay& a) { a.OnInterstitialDisplayed(); }));
  ev.clicked.Subscribe(OnManager([](AdsDisplay& a) { a.OnInterstitialClicked(); }));
  ev.hidden.Subscribe(OnManager([](AdsDisplay& a) { a.OnInterstitialHidden(); }));
  ev.displayFailed.Subscribe(OnManager([](AdsDisplay& a) { a.OnInterstitialDisplayFailed(); }));
  // The first load comes after the subscriptions, so its outcome cannot arrive before a handler is
  // there to retry it.
  LoadInterstitial();
}

void AdsDisplay::InitializeBannerAds() {
  tw::AdNetwork& ads = tw::Services::Ads();
  ads.CreateBanner(bannerAdUnit, tw::BannerPosition::BottomCenter);
  bannerColor = tw::Color::FromHex(0x000000);  // "#000000"
  ads.SetBannerBackgroundColor(bannerAdUnit, bannerColor);
}

void AdsDisplay::InitializeRewardedAds() {
  tw::FullScreenAdEvents& ev = tw::Services::Ads().rewarded;
  ev.loaded.Subscribe(OnManager([](AdsDisplay& a) { a.OnRewardedLoaded(); }));
  ev.loadFailed.Subscribe([](const tw::AdInfo&, const tw::AdError& e) {
    if (AdsDisplay* a = instance.get()) a->OnRewardedLoadFailed(e.code);
  });
  ev.displayed.Subscribe(OnManager([](AdsDisplay& a) { a.OnRewardedDisplayed(); }));
  ev.clicked.Subscribe(OnManager([](AdsDisplay& a) { a.OnRewardedClicked(); }));
  ev.rewardReceived.Subscribe(OnManager([](AdsDisplay& a) { a.OnRewardReceived(); }));
  ev.hidden.Subscribe(OnManager([](AdsDisplay& a) { a.OnRewardedHidden(); }));
  ev.displayFailed.Subscribe(OnManager([](AdsDisplay& a) { a.OnRewardedDisplayFailed(); }));
  LoadRewarded();
}

void AdsDisplay::LoadInterstitial() { tw::Services::Ads().LoadInterstitial(interAdUnit); }

void AdsDisplay::LoadRewarded() { tw::Services::Ads().LoadRewardedAd(rewardedAdUnit); }

float AdsDisplay::RetryDelay(int failures) {
  // The clamp keeps the shift in range however long the failures go on: 0 or 1 gives 2 s, 3 gives
  // 8 s, 6 and above give 64 s.
  const int n = std::clamp(failures, 1, 6);
  return static_cast<float>(1 << n);  // 2, 4, 8, 16, 32, 64
}

std::string AdsDisplay::InstallUserId() {
  const std::string key = tw::Application::ProductName() + "_AdUserId";
  std::string id = tw::PlayerPrefs::GetString(key);
  // Only a text of 32 lowercase hexadecimal digits is reused. Anything else, including an empty or
  // altered text, falls through to a new id.
  if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) return id;
  using Held = tw::PlayerPrefs::Held;
  // A value of another kind goes through KeepAside before SetString replaces it; a missing key or
  // malformed text is replaced without a log.
  if (const Held held = tw::PlayerPrefs::KindOf(key); held != Held::Missing && held != Held::Text) {
    // Named by its kind only: whatever it is, it may be an id, and ids stay out of the log.
    const std::string kept = tw::PlayerPrefs::KeepAside(key);
    tw::Log::Error("Saved progress key \"" + key + "\" holds " +
                   (held == Held::Int     ? "an integer"
                    : held == Held::Float ? "a float"
                                          : "a value the store cannot read") +
                   ", not the text of an ad user id; a new id is made" + kept);
  }
  id = RandomHex(32);
  tw::PlayerPrefs::SetString(key, id);
  return id;
}

// ---- Readiness and show requests -----------------------------------------------------

bool AdsDisplay::InterstitialReady() {
  AdsDisplay* a = instance.get();
  return a && tw::Services::Ads().IsInterstitialReady(a->interAdUnit);
}

bool AdsDisplay::RewardedAdReady() {
  AdsDisplay* a = instance.get();
  if (!a) return false;
  const bool ready = tw::Services::Ads().IsRewardedAdReady(a->rewardedAdUnit);
  // Each query sends an event, so this is no check to poll every frame; InterstitialReady sends
  // none.
  SendAdEvent("video_ads_available", "rewarded", rewPlace, ready ? "success" : "not_available");
  return ready;
}

void AdsDisplay::ShowInterstitial(Callback onClosed, const std::string& placement) {
  AdsDisplay* a = instance.get();
  // With no manager the request counts as closed at once, so a caller waiting on `onClosed` still
  // goes on.
  if (!a) {
    if (onClosed) onClosed();
    return;
  }
  // The displayed and clicked handlers receive no placement and report this one instead.
  interPlace = placement;
  tw::AdNetwork& ads = tw::Services::Ads();
  const bool ready = ads.IsInterstitialReady(a->interAdUnit);
  // The countdown restarts even when nothing was ready, so a missed attempt costs a full interval
  // too.
  a->AdsCountDown = a->AdsTimer;
  SendAdEvent("video_ads_started", "interstitial", placement, ready ? "success" : "not_available");
  tw::Log::Info(std::string("ShowInterstitial: ") + (ready ? "True" : "False"));
  // Stored before the show call, because the hidden and display-failed handlers read it. A new
  // request replaces the previous callback, and an empty one clears it.
  closedCallback_Interst = onClosed;
  if (ready)
    ads.ShowInterstitial(a->interAdUnit, placement);
  else if (onClosed)
    onClosed();
}

void AdsDisplay::ShowRewarded(Callback onClosed) {
  AdsDisplay* a = instance.get();
  if (!a) {
    if (onClosed) onClosed();
    return;
  }
  tw::AdNetwork& ads = tw::Services::Ads();
  const bool ready = ads.IsRewardedAdReady(a->rewardedAdUnit);
  SendAdEvent("video_ads_started", "rewarded", "ad_on_replay", ready ? "success" : "not_available");
  closedCallback_Vid = onClosed;
  if (ready)
    ads.ShowRewardedAd(a->rewardedAdUnit, "ad_on_replay");
  else if (onClosed)
    onClosed();
}

void AdsDisplay::AdsOff() {
  if (instance) instance->gameObject()->SetActive(false);
}

// ---- Notifications -------------------------------------------------------------------

void AdsDisplay::OnInterstitialLoaded() { interFailures_ = 0; }

void AdsDisplay::OnInterstitialLoadFailed(int errorCode) {
  interFailures_ += 1;
  const float delay = RetryDelay(interFailures_);
  tw::Log::Warning("Ads: the interstitial did not load (code " + tw::IntToText(errorCode) + "); trying again in " +
                   tw::FloatToText(delay) + " s");
  // At most one retry stays pending: an earlier one is dropped before the new one is scheduled.
  // The second failure in a row waits 4 s; a successful load sets the count back to 0.
  CancelInvoke("LoadInterstitial");
  Invoke("LoadInterstitial", delay);
}

void AdsDisplay::OnInterstitialDisplayed() { SendAdEvent("video_ads_watch", "interstitial", interPlace, "watched"); }

void AdsDisplay::OnInterstitialClicked() { SendAdEvent("video_ads_watch", "interstitial", interPlace, "clicked"); }

void AdsDisplay::OnInterstitialHidden() {
  // The next load is requested first, so it does not depend on what the callback does.
  LoadInterstitial();
  if (closedCallback_Interst) closedCallback_Interst();
}

void AdsDisplay::OnInterstitialDisplayFailed() {
  tw::Log::Warning("Ads: the interstitial failed to display");
  LoadInterstitial();
  if (closedCallback_Interst) closedCallback_Interst();
}

void AdsDisplay::OnRewardedLoaded() { rewardedFailures_ = 0; }

void AdsDisplay::OnRewardedLoadFailed(int errorCode) {
  rewardedFailures_ += 1;
  const float delay = RetryDelay(rewardedFailures_);
  tw::Log::Warning("Ads: the rewarded advertisement did not load (code " + tw::IntToText(errorCode) +
                   "); trying again in " + tw::FloatToText(delay) + " s");
  CancelInvoke("LoadRewarded");
  Invoke("LoadRewarded", delay);
}

// Nothing is reported on display; a rewarded view counts as watched only once the reward arrives.
void AdsDisplay::OnRewardedDisplayed() {}

void AdsDisplay::OnRewardedClicked() { SendAdEvent("video_ads_watch", "reward", rewPlace, "clicked"); }

void AdsDisplay::OnRewardReceived() {
  if (tw::EventAnalytics* analytics = tw::Services::Analytics()) analytics->SendEventsBuffer();
  // Raised before the callback runs, so a callback that reads `rewardCount` finds the reward
  // already counted. The close notification runs the same callback again.
  rewardCount += 1;
  SendAdEvent("video_ads_watch", "reward", rewPlace, "watched");
  if (closedCallback_Vid) closedCallback_Vid();
}

void AdsDisplay::OnRewardedHidden() {
  LoadRewarded();
  tw::Log::Info("RewardDism");  // the callback itself is not written out
  if (closedCallback_Vid) closedCallback_Vid();
}

void AdsDisplay::OnRewardedDisplayFailed() {
  // No reward and no close will follow: the requester goes on as after a close without reward.
  tw::Log::Warning("Ads: the rewarded advertisement failed to display");
  LoadRewarded();
  if (closedCallback_Vid) closedCallback_Vid();
}

// ---- Events and the connectivity probe -----------------------------------------------

void AdsDisplay::SendAdEvent(const std::string& name, const std::string& adType, const std::string& placement,
                             const std::string& result) {
  if (tw::EventAnalytics* analytics = tw::Services::Analytics()) analytics->SendEventsBuffer();
  // The map is shared by all advertisement events, so it is emptied first: a key left from another
  // use would otherwise travel along.
  EventParams.Clear();
  EventParams.Set("ad_type", adType);
  EventParams.Set("placement", placement);
  EventParams.Set("result", result);
  EventParams.Set("connection", InternetConnection_Test() ? "1" : "0");
  GameManager::MetricaSend(name, EventParams);
}

bool AdsDisplay::InternetConnection_Test() {
  ConnectionState& s = Conn();
  AdsDisplay* a = instance.get();
  // Before the first answer a probe is due whenever none is running; afterwards the interval
  // counts from the last start. Started at 100 s, the next is due from 130 s on, and the call that
  // starts it does not wait for the new answer.
  const bool due = !s.measured ? !s.probe : Now() - s.lastStart >= kProbeInterval;
  if (a && !a->connectionProbeUrl.empty() && !s.probe && due) StartConnectionProbe(a->connectionProbeUrl);
  return s.connected;
}

void AdsDisplay::StartConnectionProbe(const std::string& url) {
  ConnectionState& s = Conn();
  if (s.probe) return;
  s.lastStart = Now();
  tw::HttpOptions options;
  options.timeoutSeconds = kProbeTimeout;
  options.maxBodyBytes = 1 << 16;
  // The callback works on the static state and not on a manager, so it captures nothing that could
  // be gone when the answer comes.
  s.probe = tw::Http::GetAsync(
      url,
      [](const tw::HttpResponse& r) {
        ConnectionState& st = Conn();
        // Any status from 200 to 298 counts as online; errors of every kind as offline.
        st.connected = !r.IsNetworkError() && r.status >= 200 && r.status <= 298;
        st.measured = true;
        st.probe.reset();
      },
      options);
}

void AdsDisplay::ResetConnectionState() {
  ConnectionState& s = Conn();
  // Cancelled before the state is replaced, so that a late answer cannot write into the fresh one.
  if (s.probe) s.probe->Cancel();
  s = ConnectionState{};
}

}  // namespace Ads
