#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdConfig.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

namespace tw {
class HttpAsyncGet;
}

namespace Ads {

/// Downloads the advertisement configuration text, turns it into an `AdConfig` and hands the
/// record to the subscribers of `OnConfigReceived`; retried every 30 s of game time until a
/// download succeeds. The record changes only from a text that parsed whole and valid.
class AdsConfigProvider final : public tw::Component {
  TW_COMPONENT(AdsConfigProvider)

 public:
  using Subscriber = std::function<void(const AdConfig&)>;
  using SubscriberId = uint64_t;

  /// Which platform's id keys apply; the others are read and change nothing.
  enum class Platform { Android, IOS, Other };

  /// The subscriber list of the received configuration. Subscribing and unsubscribing may
  /// happen on any thread; subscribers run on the main thread, in subscription order.
  class ConfigEvent {
   public:
    ConfigEvent() = default;
    /// A copied provider starts with no subscribers of its own.
    ConfigEvent(const ConfigEvent&) {}
    ConfigEvent& operator=(const ConfigEvent&) = delete;
    SubscriberId Subscribe(Subscriber s);
    void Unsubscribe(SubscriberId id);
    bool Empty() const;
    void Deliver(const AdConfig& config) const;

   private:
    mutable std::mutex mutex_;
    std::vector<std::pair<SubscriberId, Subscriber>> list_;
    SubscriberId lastId_ = 0;
  };

  AdsConfigProvider();
  AdsConfigProvider(const AdsConfigProvider& o);

  /// Address of the configuration text, as ASCII bytes (http or https); empty, as the settings
  /// give it unless one is set, means no download (logged once by `LoadConfig`).
  std::string configUrl;
  ConfigEvent OnConfigReceived;
  /// The one record of this provider: every delivery hands over this record.
  AdConfig currentConfig;
  Platform platform = RunningPlatform();
  /// Limits of one request.
  double requestTimeoutSeconds = 10;
  size_t maxBodyBytes = 64 * 1024;
  /// Game seconds between two requests.
  float retrySeconds = 30;

  void OnDisable() override;
  void OnDestroy() override;

  /// Starts a download routine of its own.
  void LoadConfig();

  /// Parses `text` on top of `base`. On success `out` holds the new record; otherwise `error`
  /// says why and `out` is untouched.
  static bool ParseConfig(const std::string& text, const AdConfig& base, Platform platform, AdConfig& out,
                          std::string& error);
  /// True for an ad unit id of the form the services use: 16 lowercase hexadecimal digits.
  static bool IsValidAdUnitId(const std::string& id);
  static Platform RunningPlatform();
  /// One line for the log, without the ids themselves.
  static std::string Describe(const AdConfig& config);

 private:
  tw::Routine ConfigDownloadRoutine();
  void CancelRequests();
  std::vector<std::shared_ptr<tw::HttpAsyncGet>> requests_;
};

}  // namespace Ads
