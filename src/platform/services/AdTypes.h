#pragma once
#include <string>

namespace tw {

/// The three kinds of advertisement.
enum class AdKind { Banner, Interstitial, Rewarded };

/// Where a banner sits on the screen.
enum class BannerPosition { BottomCenter };

/// Which advertisement a notification is about.
struct AdInfo {
  AdKind kind = AdKind::Interstitial;
  std::string adUnitId;
  /// Placement given to the show request; empty for loads.
  std::string placement;
};

/// Why a load or display failed.
struct AdError {
  int code = 0;
  std::string message;
};

/// What a watched rewarded advertisement grants.
struct AdReward {
  std::string label;
  int amount = 0;
};

/// "Banner", "Interstitial" or "Rewarded".
const char* AdKindName(AdKind kind);

}  // namespace tw
