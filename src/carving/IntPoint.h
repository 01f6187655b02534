#pragma once
#include <cstdint>
#include <vector>

#include "platform/clip/PolygonClip.h"

/// A point of the carving polygons, in clip units (see ClipCoords): the polygon library's point.
using IntPoint = tw::ClipPoint;

/// A closed polygon: the first point is not repeated at the end.
using IntPolygon = std::vector<IntPoint>;
/// A set of polygons.
using IntPolygons = std::vector<IntPolygon>;
