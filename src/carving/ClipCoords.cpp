#include "carving/ClipCoords.h"

IntPoint ClipCoords::ToIntPoint(float x, float y) {
  // Each product is rounded to single precision first, then truncated toward zero.
  const float px = static_cast<float>(x * Scale);
  const float py = static_cast<float>(y * Scale);
  return {static_cast<int64_t>(px), static_cast<int64_t>(py)};
}

tw::Vector3 ClipCoords::ToWorldVector(IntPoint p) {
  return {static_cast<float>(p.X) / Scale, static_cast<float>(p.Y) / Scale, 0.0f};
}

tw::Vector3 ClipCoords::ToWorldVector(float x, float y) { return {x, y, 0.0f}; }
