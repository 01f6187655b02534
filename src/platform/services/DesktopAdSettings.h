#pragma once

namespace tw {

/// How the desktop ad network behaves, so that every path of the game can be tried.
struct DesktopAdSettings {
  /// Seconds (unscaled) from Initialize to the initialised notification.
  double initDelaySeconds = 0.2;
  /// Seconds (unscaled) from a load request to its loaded or load-failed notification.
  double loadDelaySeconds = 1.5;
  /// Length of the interstitial's countdown; it closes by itself at the end.
  double interstitialSeconds = 3.0;
  /// Length of the rewarded advertisement; watched to the end it grants its reward.
  double rewardedSeconds = 5.0;
  /// Every load fails.
  bool failLoads = false;
  /// Every show of a loaded advertisement fails to display.
  bool failDisplays = false;
};

}  // namespace tw
