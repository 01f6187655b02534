#include "platform/services/AdScreenView.h"

#include <algorithm>
#include <cmath>

namespace tw {

void LayoutAdScreen(AdScreenView& view, int width, int height, float dpi) {
  const float w = static_cast<float>(std::max(width, 1));
  const float h = static_cast<float>(std::max(height, 1));
  const float dp = (dpi > 0 ? dpi : 160.0f) / 160.0f;  // phone layout units
  view.screenWidth = width;
  view.screenHeight = height;
  view.overlay = {0, 0, w, h};
  const float bannerHeight = std::min(std::round(50.0f * dp), h);
  view.banner = {0, 0, w, bannerHeight};
  const float size = std::min(std::round(44.0f * dp), std::min(w, h) * 0.25f);
  const float margin = std::round(12.0f * dp);
  view.closeButton = {std::max(0.0f, w - margin - size), std::max(0.0f, h - margin - size), size, size};
}

}  // namespace tw
