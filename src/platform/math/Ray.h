#pragma once
#include "platform/math/Vector3.h"

namespace tw {

/// A half line from `origin` along `direction` (normalised on construction).
struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
  /// The point `distance` along the ray.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace tw
