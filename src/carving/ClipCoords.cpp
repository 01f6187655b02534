#include "carving/ClipCoords.h"

int64_t ClipCoords::ToClipUnit(float v) {
  // The product is rounded to single precision first, then truncated toward zero. 2^62 is a
  // float, and no float lies between the polygon operations' limit (2^62 - 1) and it.
  const float p = static_cast<float>(v * Scale);
  constexpr float kLimit = static_cast<float>(kOutOfRange);
  if (p > -kLimit && p < kLimit) return static_cast<int64_t>(p);
  return p < 0 ? -kOutOfRange : kOutOfRange;  // NaN too
}

bool ClipCoords::InRange(IntPoint p) {
  return p.X > -kOutOfRange && p.X < kOutOfRange && p.Y > -kOutOfRange && p.Y < kOutOfRange;
}

IntPoint ClipCoords::ToIntPoint(float x, float y) { return {ToClipUnit(x), ToClipUnit(y)}; }

tw::Vector3 ClipCoords::ToWorldVector(float x, float y) { return {x, y, 0.0f}; }
