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
  /// The advertisement's card in the middle of the screen, its coloured head along the top
  /// and the countdown's progress track along its foot.
  Rect card, cardHead, progressTrack;
  /// The boxes the card's three lines of text are drawn inside, one below the other: the
  /// kind, the seconds left and the hint.
  Rect titleBox, countdownBox, subtitleBox;
};

/// Where everything goes on a screen of `width` x `height` pixels (the fields other than the
/// rectangles are left as they are). The banner and the close button scale with the window as
/// the interface does; the card is a square of the same proportions on a window of any shape.
void LayoutAdScreen(AdScreenView& view, int width, int height);

}  // namespace tw
