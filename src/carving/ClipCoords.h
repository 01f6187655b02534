#pragma once
#include <cstdint>

#include "carving/IntPoint.h"
#include "platform/math/Vector3.h"

/// Conversion between world units and clip units in the horizontal plane: X from world x,
/// Y from world z. One world unit is `Scale` clip units.
class ClipCoords {
 public:
  static constexpr float Scale = 100000.0f;

  /// One past the largest coordinate the polygon operations accept (2^62 - 1).
  static constexpr int64_t kOutOfRange = int64_t{1} << 62;

  /// trunc(v * Scale), the product in single precision, truncated toward 0. A product outside
  /// what the polygon operations accept gives +-kOutOfRange, and NaN +kOutOfRange, so that no
  /// float-to-integer cast overflows and a path holding such a point is refused (logged) by the
  /// polygon operations instead of being cut at a made-up place. Two such values still differ by
  /// at most 2^63 - 1 unless they are opposite ends.
  static int64_t ToClipUnit(float v);
  /// Both coordinates within what the polygon operations accept.
  static bool InRange(IntPoint p);
  /// (ToClipUnit(x), ToClipUnit(y)).
  static IntPoint ToIntPoint(float x, float y);
  /// (X / Scale, Y / Scale, 0), each coordinate first made a single-precision float.
  static tw::Vector3 ToWorldVector(IntPoint p) {
    return {static_cast<float>(p.X) / Scale, static_cast<float>(p.Y) / Scale, 0.0f};
  }
  /// (x, y, 0), unscaled.
  static tw::Vector3 ToWorldVector(float x, float y);
};
