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
  /// The walls: two vertices and six indices per outline point, from z 0 down to the depth.
  /// Empty for a block set up whole (`WallsKept()` false): its walls are worked out from its
  /// outline when the trunk's wall mesh is made, so a level start does not write and read back
  /// the walls of thousands of untouched blocks.
  std::vector<tw::Vector3> vertices;
  std::vector<tw::Vector2> uvs;
  std::vector<tw::Vector3> normals;
  std::vector<int32_t> triangles;

  /// Takes over the polygons and rebuilds the wall arrays, walls from z 0 down to `depth`.
  void SetPolygons(IntPolygons newPolygons, float depth);
  /// The block whole again: one outline, copied into the room the block's arrays already have
  /// (a block set up again allocates nothing); its walls are not kept.
  void SetPolygon(std::span<const IntPoint> outline, float depth);

  bool WallsKept() const { return wallsKept_; }
  /// Vertices and indices of the block's walls.
  size_t WallVertexCount() const;
  size_t WallIndexCount() const { return 3 * WallVertexCount(); }
  /// Appends the block's walls to a mesh's arrays, its indices moved past the vertices there.
  void AppendWalls(std::vector<tw::Vector3>& meshVertices, std::vector<tw::Vector2>& meshUvs,
                   std::vector<tw::Vector3>& meshNormals, std::vector<uint32_t>& meshTriangles) const;

 private:
  bool wallsKept_ = true;
  float depth_ = 0;
};
