#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "carving/IntPoint.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

/// One square block of a carvable trunk: the material it has left, as integer polygons in the
/// trunk's clip frame, and the walls built along every polygon edge.
class TrunkBlock {
 public:
  IntPolygons polygons;
  std::vector<tw::Vector3> vertices;
  std::vector<tw::Vector2> uvs;
  std::vector<tw::Vector3> normals;
  std::vector<int32_t> triangles;

  /// Takes over the polygons and rebuilds the wall arrays: two vertices and six indices per
  /// outline point, walls from z 0 down to `depth`.
  void SetPolygons(IntPolygons newPolygons, float depth);
  /// The same with one outline, copied into the room the block's arrays already have (a block
  /// set up again allocates nothing).
  void SetPolygon(std::span<const IntPoint> outline, float depth);

 private:
  void RebuildWalls(float depth);
};
