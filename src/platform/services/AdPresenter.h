#pragma once
#include "platform/services/AdScreenView.h"

namespace tw {

/// Draws what the desktop ad network shows: the banner bar and the full-screen overlay.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  /// Called once per frame, after the frame's notifications and before the frame is drawn;
  /// what it shows goes on top of the scene and the interface.
  virtual void Draw(const AdScreenView& view) = 0;
};

}  // namespace tw
