#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

/// Ear clipping of a clockwise simple polygon (x and y of the points), three indices a triangle.
class EarTriangulator {
 public:
  /// Triangle indices; a counter-clockwise outline gives none, fewer than 3 points none.
  static std::vector<uint32_t> Triangulate(const std::vector<tw::Vector3>& points);
  /// True when v lies strictly inside the triangle (a, b, c); an edge or corner is outside.
  static bool PointInTriangle(tw::Vector2 a, tw::Vector2 b, tw::Vector2 c, tw::Vector2 v);
};
