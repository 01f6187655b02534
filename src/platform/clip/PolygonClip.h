#pragma once
#include <cstdint>
#include <vector>

namespace tw {

/// A point of an integer polygon (64-bit coordinates).
struct ClipPoint {
  int64_t X = 0;
  int64_t Y = 0;
  friend bool operator==(const ClipPoint&, const ClipPoint&) = default;
};

/// A closed polygon: the first point is not repeated at the end.
using ClipPath = std::vector<ClipPoint>;
/// A set of polygons; outer boundaries and holes are separate paths.
using ClipPaths = std::vector<ClipPath>;

/// Boolean operations on integer polygons with the non-zero fill rule for subject and clip.
/// The result is a set of closed simple polygons (holes wound opposite to outer boundaries),
/// so that it read again with the non-zero rule covers exactly the computed region.
/// Coordinates must lie within +-(2^62 - 1); a point outside is logged and the result is empty.
namespace PolygonClip {
/// subject minus clip.
ClipPaths Difference(const ClipPaths& subject, const ClipPath& clip);
/// subject joined with clip.
ClipPaths Union(const ClipPaths& subject, const ClipPath& clip);
/// subject within clip.
ClipPaths Intersection(const ClipPaths& subject, const ClipPath& clip);
/// Signed area of one polygon (positive when counter-clockwise with y up).
double Area(const ClipPath& path);
}  // namespace PolygonClip

}  // namespace tw
