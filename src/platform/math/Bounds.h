/*
 * Stores a box as centre and half size, and derives its corners on demand for growing and overlap
 * tests.
 */
#pragma once
#include "platform/math/Vector3.h"

namespace tw {

/// Axis-aligned box by centre and extents (half size).
struct Bounds {
  Vector3 center;
  Vector3 extents;
  Bounds() = default;
  // Takes the full size, not the extents: a size of 4 is stored as 2.
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  Vector3 Size() const { return extents * 2.0f; }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  void SetMinMax(Vector3 mn, Vector3 mx) {
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
  }
  /// Grows the box to hold `p`.
  void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }
  // Holding two opposite corners is enough to hold the whole axis-aligned box.
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.Min());
    Encapsulate(b.Max());
  }
  // Points on a face count as inside.
  bool Contains(Vector3 p) const {
    Vector3 a = Min(), b = Max();
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
  }
  // Boxes overlap only if their ranges meet on all three axes; touching faces count.
  bool Intersects(const Bounds& o) const {
    Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
  }
};

}  // namespace tw
