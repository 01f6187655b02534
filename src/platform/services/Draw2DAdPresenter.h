#pragma once
#include "platform/services/AdPresenter.h"

namespace tw {

/// Draws the desktop advertisements with the renderer's screen-space 2D layer, above every
/// interface canvas: the banner bar, and the overlay with its kind, countdown, progress bar
/// and close button.
class Draw2DAdPresenter final : public AdPresenter {
 public:
  /// Drawing order in the 2D layer: after the interface.
  static constexpr int kOrder = 1000000;

  Draw2DAdPresenter();
  ~Draw2DAdPresenter() override;
  Draw2DAdPresenter(const Draw2DAdPresenter&) = delete;
  Draw2DAdPresenter& operator=(const Draw2DAdPresenter&) = delete;

  void Draw(const AdScreenView& view) override { view_ = view; }

 private:
  void Paint() const;
  AdScreenView view_;
  int callback_ = 0;
};

}  // namespace tw
