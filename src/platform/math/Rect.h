/*
 * Stores a corner and a size and derives the other edges and the centre on demand, so moving x or
 * y moves the whole rectangle.
 */
#pragma once
#include "platform/math/Vector2.h"

namespace tw {

/// Axis-aligned rectangle by its minimum corner and size (pixels, or 0..1 for viewports).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // The far edges are excluded, so a point on the border of two adjoining rectangles belongs to
  // one. A zero or negative size contains nothing.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace tw
