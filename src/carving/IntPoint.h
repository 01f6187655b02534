#pragma once
#include <cstdint>
#include <vector>

/// A point of the carving polygons, in clip units (see ClipCoords).
struct IntPoint {
  int64_t X = 0;
  int64_t Y = 0;
  friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

/// A closed polygon: the first point is not repeated at the end.
using IntPolygon = std::vector<IntPoint>;
/// A set of polygons.
using IntPolygons = std::vector<IntPolygon>;
