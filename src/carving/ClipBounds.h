#pragma once
#include "platform/math/Vector2.h"

/// Axis-aligned rectangle in world units: first component world x, second world z.
struct ClipBounds {
  tw::Vector2 min;
  tw::Vector2 max;
};
