#pragma once
#include <string>

#include "platform/scene/Component.h"

/// Draws the smoothed frame time and frame rate in the upper right corner of the screen.
class FPSDisplay final : public tw::Component {
  TW_COMPONENT(FPSDisplay)

 public:
  void Update() override;
  void OnGUI() override;

  /// The label's text for a smoothed frame time in seconds: "16.7 ms (60 fps)".
  static std::string LabelText(float frameTime);
  /// Height of the label's strip (and its font size) for a screen `height` pixels high.
  static int StripHeight(int height) { return height * 2 / 100; }
  float SmoothedFrameTime() const { return smoothedFrameTime; }

 private:
  float smoothedFrameTime = 0;
};
