#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/services/AdTypes.h"

namespace tw {

/// A rectangle in screen pixels, origin bottom left (as Input positions are).
struct AdRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

/// What the desktop ad network shows on screen this frame.
struct AdScreenView {
  int screenWidth = 0;
  int screenHeight = 0;

  bool bannerVisible = false;
  AdRect banner;
  Color bannerColor = Color::black();

  bool overlayVisible = false;
  AdKind overlayKind = AdKind::Interstitial;
  std::string placement;
  /// Whole seconds left on the countdown, as shown.
  int secondsLeft = 0;
  AdRect overlay;
  AdRect closeButton;
};

/// Where the banner and the close button go on a screen of `width` x `height` pixels with
/// `dpi` pixels per inch (the fields other than the rectangles are left as they are).
void LayoutAdScreen(AdScreenView& view, int width, int height, float dpi);

}  // namespace tw
