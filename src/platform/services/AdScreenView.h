#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/services/AdTypes.h"

namespace tw {

/// What the desktop ad network shows on screen this frame. Rectangles are in pixels with the
/// origin at the bottom left, as Input positions are.
struct AdScreenView {
  int screenWidth = 0;
  int screenHeight = 0;

  bool bannerVisible = false;
  Rect banner;
  Color bannerColor = Color::black();

  bool overlayVisible = false;
  AdKind overlayKind = AdKind::Interstitial;
  std::string placement;
  /// Whole seconds left on the countdown, as shown.
  int secondsLeft = 0;
  /// Part of the countdown still to run, 1 to 0.
  float fractionLeft = 0;
  /// The whole screen.
  Rect overlay;
  Rect closeButton;
};

/// Where the banner and the close button go on a screen of `width` x `height` pixels with
/// `dpi` pixels per inch (the fields other than the rectangles are left as they are).
void LayoutAdScreen(AdScreenView& view, int width, int height, float dpi);

}  // namespace tw
