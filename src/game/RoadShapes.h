#pragma once
#include <string>

#include "platform/render/Mesh.h"

/// The ground of one side of a road piece: the road covers |x| from `inner` to `outer`
/// (`inner` 0 joins the two sides into one surface).
struct RoadProfile {
  float outer = 8.6f;
  float inner = 0;
};

/// How a road piece looks on top.
enum class RoadStyle { Plain, Stripes, Checker, Planks };

/// What a road template's name stands for: the profile at its start and its end, its
/// surface style and its length factor (the under-road mesh's z-scale).
struct RoadShape {
  std::string meshKey;  ///< shared mesh of every piece with this shape
  RoadProfile from, to;
  RoadStyle style = RoadStyle::Plain;
  float lengthScale = 1;
  /// Part of the piece's length that has ground, from its start (trampoline pieces end early).
  float extent = 1;
};

/// Road widths: 1 full, 2 split (open in the middle), 3 centre lane, 4 wide, 5 wide plaza,
/// 6 full with stripes, 7 narrow centre lane, 8 split with a wide opening; "b" pieces are
/// plank bridges of full width.
RoadShape RoadShapeFor(const std::string& roadName);
/// The profile at a fraction 0..1 along the piece (eased between start and end).
RoadProfile ProfileAt(const RoadShape& shape, float u);
/// True when the piece has ground at local x and fraction u along it.
bool HasGround(const RoadShape& shape, float x, float u);
/// The surface mesh of a shape: 10 long (z 0..10), top at y 0, walls down to the base.
tw::MeshPtr BuildRoadMesh(const RoadShape& shape);
