#pragma once
#include "carving/IntPoint.h"
#include "platform/math/Vector3.h"

/// Conversion between world units and clip units in the horizontal plane: X from world x,
/// Y from world z. One world unit is `Scale` clip units.
class ClipCoords {
 public:
  static constexpr float Scale = 100000.0f;

  /// (trunc(x * Scale), trunc(y * Scale)); each product in single precision, truncated toward 0.
  static IntPoint ToIntPoint(float x, float y);
  /// (X / Scale, Y / Scale, 0), each coordinate first made a single-precision float.
  static tw::Vector3 ToWorldVector(IntPoint p);
  /// (x, y, 0), unscaled.
  static tw::Vector3 ToWorldVector(float x, float y);
};
