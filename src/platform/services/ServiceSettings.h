#pragma once
#include <string>

#include "platform/services/DesktopAdSettings.h"

namespace tw {

/// Per-application keys and ids of the services, and how the desktop ad network behaves.
/// Read from "services.json" in the data folder, then from the environment, which wins.
/// File keys and environment variables:
///   "adSdkKey" TW_AD_SDK_KEY, "attributionDevKey" TW_ATTRIBUTION_DEV_KEY,
///   "attributionAppId" TW_ATTRIBUTION_APP_ID, "bannerAdUnit" TW_BANNER_AD_UNIT,
///   "interstitialAdUnit" TW_INTERSTITIAL_AD_UNIT, "rewardedAdUnit" TW_REWARDED_AD_UNIT;
///   under "desktopAds": "initDelaySeconds", "loadDelaySeconds", "interstitialSeconds",
///   "rewardedSeconds", "failLoads", "failDisplays", or TW_ADS_INIT_DELAY,
///   TW_ADS_LOAD_DELAY, TW_ADS_INTERSTITIAL_SECONDS, TW_ADS_REWARDED_SECONDS,
///   TW_ADS_FAIL_LOADS, TW_ADS_FAIL_DISPLAYS (1/0, true/false);
///   "adConfigUrl" TW_AD_CONFIG_URL (the remote advertisement configuration),
///   "connectionProbeUrl" TW_CONNECTION_PROBE_URL (the page the connectivity probe fetches);
///   either address set empty (also in the environment) switches its request off; the
///   configuration has no address by default.
/// Keys and ids are never written to the log; `kHiddenLabel` stands in for them, and an
/// unknown entry is named only by its start when it is long.
struct ServiceSettings {
  std::string adSdkKey;
  std::string attributionDevKey;
  std::string attributionAppId;
  std::string bannerAdUnit;
  std::string interstitialAdUnit;
  std::string rewardedAdUnit;
  /// Address of the remote advertisement configuration text; none is built in, and without one
  /// nothing is downloaded.
  std::string adConfigUrl;
  /// Page whose answer tells whether the device is online (https by default).
  std::string connectionProbeUrl;
  DesktopAdSettings desktopAds;

  /// Harmless placeholders of the right form, for the desktop game.
  static ServiceSettings Defaults();
  /// The defaults, overridden by "services.json" in `folder` and then by the environment.
  /// A missing file is fine; a bad file or entry is logged (by name, never by value) and
  /// skipped.
  static ServiceSettings Load(const std::string& folder);
  static const char* FileName() { return "services.json"; }
  /// What the log shows in place of a key or id.
  static constexpr const char* kHiddenLabel = "[hidden]";
};

}  // namespace tw
