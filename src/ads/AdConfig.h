#pragma once
#include <optional>
#include <string>

namespace Ads {

/// Advertisement settings from the remote configuration text: advertisements on or off, the
/// advertisement time in seconds, and the ad unit ids of the running platform (none until the
/// text gives one).
struct AdConfig {
  bool AdsEnabled = true;
  std::optional<std::string> InterstitialId;
  float AdsTime = 45;
  std::optional<std::string> BannerId;
  std::optional<std::string> RewardedId;

  bool operator==(const AdConfig&) const = default;
};

}  // namespace Ads
