/*
 * Logs the calls the game makes and posts the notifications a test scripts, keeping the two sides
 * apart. Initialize and the load calls only leave a record; the matching state changes in
 * WillDeliver, when the scripted answer comes up for delivery. A show uses up readiness but posts
 * nothing, so the test must send the displayed, hidden and reward notifications itself.
 */
#include "platform/services/TestAdNetwork.h"

#include "platform/math/NumberText.h"

namespace tw {

namespace {

std::string ColorText(Color c) {
  return FloatToText(c.r) + "," + FloatToText(c.g) + "," + FloatToText(c.b) + "," + FloatToText(c.a);
}

// Leaves the error and reward as default-constructed; the senders that need one fill it in before
// posting.
AdNotification Make(AdEvent event, AdKind kind, const std::string& unit, const std::string& placement) {
  AdNotification n;
  n.event = event;
  n.info = {kind, unit, placement};
  return n;
}

}  // namespace

// Const, with a mutable call list, because the const readiness queries are recorded too.
void TestAdNetwork::Record(std::string name, std::vector<std::string> args) const {
  calls_.push_back({std::move(name), std::move(args)});
}

void TestAdNetwork::SetSdkKey(const std::string& key) { Record("SetSdkKey", {key}); }
void TestAdNetwork::SetUserId(const std::string& userId) { Record("SetUserId", {userId}); }
bool TestAdNetwork::IsInitialized() const { return initialized_; }

void TestAdNetwork::Initialize() { Record("Initialize", {}); }

void TestAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition) {
  Record("CreateBanner", {adUnitId, "BottomCenter"});
  // Creation alone does not make the banner visible, but a ShowBanner that came earlier counts
  // from here on. The flags are shared by all unit ids.
  bannerCreated_ = true;
}
void TestAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
  Record("SetBannerBackgroundColor", {adUnitId, ColorText(color)});
  bannerColor_ = color;
}
void TestAdNetwork::ShowBanner(const std::string& adUnitId) {
  Record("ShowBanner", {adUnitId});
  bannerShown_ = true;
}
void TestAdNetwork::HideBanner(const std::string& adUnitId) {
  Record("HideBanner", {adUnitId});
  bannerShown_ = false;
}

void TestAdNetwork::LoadInterstitial(const std::string& adUnitId) { Record("LoadInterstitial", {adUnitId}); }
bool TestAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
  Record("IsInterstitialReady", {adUnitId});
  // Uses find because operator[] would add an entry and cannot be called in a const method; a unit
  // never mentioned is simply not ready.
  auto it = ready_.find({AdKind::Interstitial, adUnitId});
  return it != ready_.end() && it->second;
}
void TestAdNetwork::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
  Record("ShowInterstitial", {adUnitId, placement});
  // Cleared whether or not the unit was ready, so a second show needs a new loaded notification or
  // SetReady.
  ready_[{AdKind::Interstitial, adUnitId}] = false;
}

void TestAdNetwork::LoadRewardedAd(const std::string& adUnitId) { Record("LoadRewardedAd", {adUnitId}); }
bool TestAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
  Record("IsRewardedAdReady", {adUnitId});
  // The kind is part of the key, so one id used for both kinds has separate readiness for each.
  auto it = ready_.find({AdKind::Rewarded, adUnitId});
  return it != ready_.end() && it->second;
}
void TestAdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
  Record("ShowRewardedAd", {adUnitId, placement});
  ready_[{AdKind::Rewarded, adUnitId}] = false;
}

std::vector<std::string> TestAdNetwork::CallNames() const {
  std::vector<std::string> out;
  for (const AdCall& c : calls_) out.push_back(c.name);
  return out;
}

std::vector<AdCall> TestAdNetwork::CallsNamed(const std::string& name) const {
  std::vector<AdCall> out;
  for (const AdCall& c : calls_)
    if (c.name == name) out.push_back(c);
  return out;
}

// Takes effect at once and notifies nobody, whereas SendLoaded changes readiness only on delivery.
void TestAdNetwork::SetReady(AdKind kind, const std::string& adUnitId, bool ready) { ready_[{kind, adUnitId}] = ready; }

void TestAdNetwork::Send(const AdNotification& n, int64_t frame) { Post(n, frame); }

void TestAdNetwork::SendInitialized(int64_t frame) { Post({AdEvent::Initialized, {}, {}, {}}, frame); }

void TestAdNetwork::SendLoaded(AdKind kind, const std::string& adUnitId, int64_t frame) {
  Post(Make(AdEvent::Loaded, kind, adUnitId, ""), frame);
}

// Readiness is left alone: a unit that was ready before the failure still is afterwards.
void TestAdNetwork::SendLoadFailed(AdKind kind, const std::string& adUnitId, int64_t frame) {
  AdNotification n = Make(AdEvent::LoadFailed, kind, adUnitId, "");
  n.error = {204, "no fill"};
  Post(n, frame);
}

void TestAdNetwork::SendDisplayed(AdKind kind, const std::string& adUnitId, const std::string& placement,
                                  int64_t frame) {
  Post(Make(AdEvent::Displayed, kind, adUnitId, placement), frame);
}

void TestAdNetwork::SendDisplayFailed(AdKind kind, const std::string& adUnitId, const std::string& placement,
                                      int64_t frame) {
  // The unit is not made ready again, so after a ShowInterstitial or ShowRewardedAd whose display
  // fails, the script must load it anew.
  AdNotification n = Make(AdEvent::DisplayFailed, kind, adUnitId, placement);
  n.error = {-4205, "display failed"};
  Post(n, frame);
}

void TestAdNetwork::SendClicked(AdKind kind, const std::string& adUnitId, const std::string& placement, int64_t frame) {
  Post(Make(AdEvent::Clicked, kind, adUnitId, placement), frame);
}

void TestAdNetwork::SendHidden(AdKind kind, const std::string& adUnitId, const std::string& placement, int64_t frame) {
  Post(Make(AdEvent::Hidden, kind, adUnitId, placement), frame);
}

void TestAdNetwork::SendRewardReceived(const std::string& adUnitId, const std::string& placement, int64_t frame) {
  AdNotification n = Make(AdEvent::RewardReceived, AdKind::Rewarded, adUnitId, placement);
  // Every scripted reward is the same; a test wanting another builds its own notification and
  // passes it to Send.
  n.reward = {"reward", 1};
  Post(n, frame);
}

// State changes here rather than when posting: after SendLoaded for frame 10, the unit stays as it
// was until that notification is delivered. Nothing turns initialized_ off again.
void TestAdNetwork::WillDeliver(const AdNotification& n) {
  if (n.event == AdEvent::Initialized) initialized_ = true;
  if (n.event == AdEvent::Loaded) ready_[{n.info.kind, n.info.adUnitId}] = true;
}

}  // namespace tw
