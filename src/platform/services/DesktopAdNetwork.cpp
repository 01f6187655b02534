/*
 * Simulates an ad network with deadlines instead of real requests. Accepted calls only record
 * state: a load marks its slot in `slots_` and a show fills the single `overlay_`. Advance then
 * compares the deadlines with unscaled time, reads presses on the overlay and posts what happened.
 * Delivered passes a freshly built View to the presenter, so drawing never changes the ad state.
 * Initialize must have finished before a load is accepted, and a load before a show.
 */
#include "platform/services/DesktopAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/Screen.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

namespace tw {

namespace {

// Error codes as a mediation network reports them.
constexpr int kNoFill = 204;
constexpr int kNotInitialized = -5601;
constexpr int kNoAdUnit = -5602;
constexpr int kNotReady = -24;
constexpr int kAlreadyShowing = -23;
constexpr int kDisplayFailed = -4205;

// Frame times add up with rounding; a deadline this close counts as reached.
constexpr double kSlack = 1e-6;

std::string Lower(const char* s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

}  // namespace

// Clamped here as in SetSettings, so no deadline computed from `settings_` can be NaN or lie
// before its request.
DesktopAdNetwork::DesktopAdNetwork(DesktopAdSettings settings) : settings_(settings.Clamped()) {}

DesktopAdNetwork::~DesktopAdNetwork() {
  // Close will not run for an overlay still open here, so without this the pointers would stay
  // held back.
  if (overlay_.active) Input::HoldBackPointers(false);
}

void DesktopAdNetwork::SetSdkKey(const std::string& key) {
  if (key.empty()) Log::Warning("Ad network: the SDK key is empty");
}

void DesktopAdNetwork::SetUserId(const std::string&) {}

bool DesktopAdNetwork::IsInitialized() const { return initialized_; }

void DesktopAdNetwork::Initialize() {
  // `initializing_` covers the delay and `initialized_` the time after it, so a second call cannot
  // move `initAt_`.
  if (initialized_ || initializing_) {
    Log::Warning("Ad network: Initialize was called again; ignored");
    return;
  }
  initializing_ = true;
  initAt_ = Time::UnscaledTime() + settings_.initDelaySeconds;
}

void DesktopAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition) {
  if (adUnitId.empty()) {
    Log::Warning("Ad network: a banner without an ad unit id was not created");
    return;
  }
  banners_[adUnitId].created = true;
}

// Colour and show requests may come before CreateBanner: the entry is made here with `created`
// false, and View ignores it until it is created.
void DesktopAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
  banners_[adUnitId].color = color;
}

void DesktopAdNetwork::ShowBanner(const std::string& adUnitId) { banners_[adUnitId].showRequested = true; }

void DesktopAdNetwork::HideBanner(const std::string& adUnitId) { banners_[adUnitId].showRequested = false; }

void DesktopAdNetwork::LoadInterstitial(const std::string& adUnitId) { Load(AdKind::Interstitial, adUnitId); }
bool DesktopAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
  return IsReady(AdKind::Interstitial, adUnitId);
}
void DesktopAdNetwork::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
  Show(AdKind::Interstitial, adUnitId, placement);
}

void DesktopAdNetwork::LoadRewardedAd(const std::string& adUnitId) { Load(AdKind::Rewarded, adUnitId); }
bool DesktopAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
  return IsReady(AdKind::Rewarded, adUnitId);
}
void DesktopAdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
  Show(AdKind::Rewarded, adUnitId, placement);
}

// Refusals are posted at once, while an accepted load is answered later by Advance. The id is
// checked first, so an empty one gives kNoAdUnit even before initialisation.
void DesktopAdNetwork::Load(AdKind kind, const std::string& adUnitId) {
  AdNotification failed;
  failed.event = AdEvent::LoadFailed;
  failed.info = {kind, adUnitId, ""};
  if (adUnitId.empty()) {
    Log::Warning(std::string("Ad network: ") + Lower(AdKindName(kind)) + " load without an ad unit id");
    failed.error = {kNoAdUnit, "no ad unit id"};
    Post(failed);
    return;
  }
  if (!initialized_) {
    Log::Warning(std::string("Ad network: ") + Lower(AdKindName(kind)) + " load asked for before initialisation");
    failed.error = {kNotInitialized, "the network is not initialised"};
    Post(failed);
    return;
  }
  Slot& slot = slots_[{kind, adUnitId}];
  // A repeated request posts nothing and does not restart the timer; a Ready slot has to be shown
  // before it can load again.
  if (slot.state != SlotState::Empty) return;  // loading or loaded already
  slot.state = SlotState::Loading;
  slot.readyAt = Time::UnscaledTime() + settings_.loadDelaySeconds;
}

bool DesktopAdNetwork::IsReady(AdKind kind, const std::string& adUnitId) const {
  // Looks up with find, so asking about an unknown unit adds no slot.
  auto it = slots_.find({kind, adUnitId});
  return it != slots_.end() && it->second.state == SlotState::Ready;
}

void DesktopAdNetwork::Show(AdKind kind, const std::string& adUnitId, const std::string& placement) {
  AdNotification n;
  n.info = {kind, adUnitId, placement};
  n.event = AdEvent::DisplayFailed;
  // Tested before readiness and before the slot is emptied, so a show refused here leaves a loaded
  // advertisement Ready for later.
  if (overlay_.active) {
    n.error = {kAlreadyShowing, "another advertisement is showing"};
    Post(n);
    return;
  }
  if (!IsReady(kind, adUnitId)) {
    n.error = {kNotReady, "no advertisement is loaded"};
    Post(n);
    return;
  }
  // Emptied before the failDisplays test, so a failed display uses the advertisement up too and a
  // new load is needed.
  slots_[{kind, adUnitId}].state = SlotState::Empty;  // a shown advertisement is used up
  if (settings_.failDisplays) {
    n.error = {kDisplayFailed, "display failed (desktop setting)"};
    Post(n);
    return;
  }
  const double length = kind == AdKind::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
  overlay_.active = true;
  Input::HoldBackPointers(true);  // the overlay takes the pointer; the game sees no press of it
  overlay_.openedFrame = Time::FrameCount();
  overlay_.info = n.info;
  overlay_.endsAt = Time::UnscaledTime() + length;
  overlay_.length = length;
  n.event = AdEvent::Displayed;
  Post(n);
}

// A rewarded advertisement watched to the end posts RewardReceived and then Hidden; every other
// close posts only Hidden.
void DesktopAdNetwork::Close(bool watchedToEnd) {
  AdNotification n;
  n.info = overlay_.info;
  if (watchedToEnd && overlay_.info.kind == AdKind::Rewarded) {
    n.event = AdEvent::RewardReceived;
    n.reward = {"reward", 1};
    Post(n);
  }
  n.event = AdEvent::Hidden;
  Post(n);
  overlay_.active = false;
  Input::HoldBackPointers(false);  // the press that closed it stays held back until its release
}

void DesktopAdNetwork::Advance() {
  const double now = Time::UnscaledTime();
  // With a request at 10.0 and a delay of 0.2 the deadline is 10.2, and a clock of 10.1999995
  // already passes because of kSlack.
  if (initializing_ && now >= initAt_ - kSlack) {
    initializing_ = false;
    initialized_ = true;
    Post({AdEvent::Initialized, {}, {}, {}});
  }
  for (auto& [key, slot] : slots_) {
    if (slot.state != SlotState::Loading || now < slot.readyAt - kSlack) continue;
    AdNotification n;
    n.info = {key.first, key.second, ""};
    // Read when the answer is due, so changing the setting also affects loads under way, whereas
    // `readyAt` keeps the delay in force at the request.
    if (settings_.failLoads) {
      slot.state = SlotState::Empty;
      n.event = AdEvent::LoadFailed;
      n.error = {kNoFill, "no fill (desktop setting)"};
    } else {
      slot.state = SlotState::Ready;
      n.event = AdEvent::Loaded;
    }
    Post(n);
  }
  // The press that opened the overlay, and the time before it, do not count.
  if (!overlay_.active || overlay_.openedFrame == Time::FrameCount()) return;
  if (Input::RawMouseButtonDown(0)) {
    AdScreenView view = View();
    Vector3 m = Input::RawMousePosition();
    Vector2 p{m.x, m.y};
    // Tested before the overlay area, and returns, so a closing press is not also a click. On the
    // countdown's last frame the press wins and no reward is granted.
    if (view.closeButton.Contains(p)) {
      Close(false);
      return;
    }
    if (view.overlay.Contains(p)) {
      AdNotification n;
      n.event = AdEvent::Clicked;
      n.info = overlay_.info;
      // A click leaves the overlay open and goes on to the deadline test below.
      Post(n);
    }
  }
  if (now >= overlay_.endsAt - kSlack) Close(true);
}

void DesktopAdNetwork::SetPresenter(std::unique_ptr<AdPresenter> presenter) { presenter_ = std::move(presenter); }

AdScreenView DesktopAdNetwork::View() const {
  AdScreenView view;
  LayoutAdScreen(view, Screen::Width(), Screen::Height());
  // There is one banner bar: the first unit in id order that is both created and requested gives
  // its colour.
  for (const auto& [unit, banner] : banners_)
    if (banner.created && banner.showRequested) {
      view.bannerVisible = true;
      view.bannerColor = banner.color;
      break;
    }
  if (overlay_.active) {
    view.overlayVisible = true;
    view.overlayKind = overlay_.info.kind;
    view.placement = overlay_.info.placement;
    double left = overlay_.endsAt - (Engine::HasCurrent() ? Time::UnscaledTime() : 0.0);
    // Rounds up, so 2.3 seconds left shows 3. Subtracting kSlack keeps 3.0000004 from showing 4,
    // and 0 appears only once the deadline counts as reached.
    view.secondsLeft = left > kSlack ? static_cast<int>(std::ceil(left - kSlack)) : 0;
    // The lower bound on the length avoids dividing by zero when a countdown is set to 0 seconds.
    // With 2 of 5 seconds left this gives 0.4.
    view.fractionLeft = static_cast<float>(std::clamp(left / std::max(overlay_.length, 1e-6), 0.0, 1.0));
  }
  return view;
}

void DesktopAdNetwork::Delivered() {
  if (presenter_) presenter_->Draw(View());
}

}  // namespace tw
