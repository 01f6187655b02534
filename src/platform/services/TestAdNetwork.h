#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/services/AdNetwork.h"

namespace tw {

/// One call made to the test ad network, with its arguments as text.
struct AdCall {
  std::string name;
  std::vector<std::string> args;
  bool operator==(const AdCall&) const = default;
};

/// The scriptable ad network of tests. It records every call and sends only the
/// notifications a test asks for, in the order asked and in the deliver phase of the frame
/// asked. Readiness follows the script: a delivered loaded notification makes the unit ready,
/// a show uses it up, and SetReady sets it directly.
class TestAdNetwork : public AdNetwork {
 public:
  TW_AD_NETWORK_OVERRIDES;

  /// Every call so far, in order (readiness queries included).
  const std::vector<AdCall>& Calls() const { return calls_; }
  /// The names of the calls, in order.
  std::vector<std::string> CallNames() const;
  /// The calls named `name`.
  std::vector<AdCall> CallsNamed(const std::string& name) const;
  void ClearCalls() { calls_.clear(); }

  void SetReady(AdKind kind, const std::string& adUnitId, bool ready);
  /// True between the banner's creation or a show and a hide, once both have happened.
  bool BannerVisible() const { return bannerCreated_ && bannerShown_; }
  Color BannerColor() const { return bannerColor_; }

  /// Queues a notification for the deliver phase of frame `frame` (-1: the next one).
  void Send(const AdNotification& n, int64_t frame = -1);
  void SendInitialized(int64_t frame = -1);
  void SendLoaded(AdKind kind, const std::string& adUnitId, int64_t frame = -1);
  void SendLoadFailed(AdKind kind, const std::string& adUnitId, int64_t frame = -1);
  void SendDisplayed(AdKind kind, const std::string& adUnitId, const std::string& placement = "", int64_t frame = -1);
  void SendDisplayFailed(AdKind kind, const std::string& adUnitId, const std::string& placement = "",
                         int64_t frame = -1);
  void SendClicked(AdKind kind, const std::string& adUnitId, const std::string& placement = "", int64_t frame = -1);
  void SendHidden(AdKind kind, const std::string& adUnitId, const std::string& placement = "", int64_t frame = -1);
  void SendRewardReceived(const std::string& adUnitId, const std::string& placement = "", int64_t frame = -1);

 protected:
  void WillDeliver(const AdNotification& n) override;

 private:
  void Record(std::string name, std::vector<std::string> args) const;
  mutable std::vector<AdCall> calls_;
  std::map<std::pair<AdKind, std::string>, bool> ready_;
  bool initialized_ = false;
  bool bannerCreated_ = false;
  bool bannerShown_ = false;
  Color bannerColor_ = Color::black();
};

}  // namespace tw
