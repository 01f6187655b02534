#pragma once
#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace tw {

/// Seedable random numbers with the ranges the game uses. One global stream, seeded by
/// `--seed`, so a headless run is repeatable; results do not depend on the standard library.
class Random {
 public:
  static void InitState(uint64_t seed);
  /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// Float in [0, 1].
  static float Value();
  static Vector2 InsideUnitCircle();
  static Vector3 InsideUnitSphere();
  static Vector3 OnUnitSphere();
  static uint32_t NextU32();
};

}  // namespace tw
