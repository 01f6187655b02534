#pragma once

namespace tw {

/// Size of the drawable area in pixels (the window, or the offscreen surface when headless).
class Screen {
 public:
  static int Width();
  static int Height();
  static void SetSize(int w, int h);
  /// Pixels per inch as the display reports it (a phone-like 160 by default).
  static float Dpi();
  static void SetDpi(float dpi);
};

}  // namespace tw
