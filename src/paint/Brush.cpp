#include "paint/Brush.h"

#include <algorithm>

#include "platform/math/Random.h"

tw::Vector4 Brush::GetTileScaleBias() {
  // An atlas set up with no rows or columns is one whole tile, never a division by zero.
  int x = std::max(1, splatsX), y = std::max(1, splatsY);
  int n = x * y;
  int tile;
  if (splatIndex >= n || splatIndex < -1) {
    splatIndex = 0;
    tile = 0;
  } else if (splatIndex == -1) {
    tile = tw::Random::Range(0, n);
  } else {
    tile = splatIndex;
  }
  float sx = 1.0f / static_cast<float>(x), sy = 1.0f / static_cast<float>(y);
  return {sx, sy, sx * static_cast<float>(tile % x), sy * static_cast<float>(tile / x)};
}

tw::Vector4 Brush::GetChannelMask() const {
  switch (splatChannel) {
    case 0: return {1, 0, 0, 0};
    case 1: return {0, 1, 0, 0};
    case 2: return {0, 0, 1, 0};
    case 3: return {0, 0, 0, 1};
    default: return {0, 0, 0, 0};
  }
}
