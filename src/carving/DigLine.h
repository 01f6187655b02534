#pragma once
#include <cmath>

#include "platform/math/Vector2.h"

/// The line of one capsule dig, from A to B in the world's horizontal plane.
struct DigLine {
  /// Direction of A->B in degrees (atan2 of the normalised difference).
  float angle = 0;

  DigLine() = default;
  /// A zero-length line keeps the angle 0 (a plain circle) instead of an undefined direction.
  DigLine(tw::Vector2 a, tw::Vector2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    angle = len > 0 ? std::atan2(dy / len, dx / len) * 57.29578f : 0.0f;
  }
};
