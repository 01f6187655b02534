#pragma once
#include <initializer_list>

namespace tw {

/// How the desktop ad network behaves, so that every path of the game can be tried.
struct DesktopAdSettings {
  /// The longest time any of the delays and lengths below may take (an hour); longer ones
  /// are clamped to it.
  static constexpr double kMaxSeconds = 3600;
  /// The settings with every time made a number from 0 to kMaxSeconds (NaN gives 0).
  DesktopAdSettings Clamped() const {
    DesktopAdSettings s = *this;
    for (double* v : {&s.initDelaySeconds, &s.loadDelaySeconds, &s.interstitialSeconds, &s.rewardedSeconds})
      *v = *v >= 0 ? (*v <= kMaxSeconds ? *v : kMaxSeconds) : 0;
    return s;
  }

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
