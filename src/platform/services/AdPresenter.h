#pragma once
#include "platform/services/AdScreenView.h"

namespace tw {

/// Draws what the desktop ad network shows: the banner bar and the full-screen overlay.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  /// Called once per frame after the scene and the interface have been drawn.
  virtual void Draw(const AdScreenView& view) = 0;
};

}  // namespace tw
