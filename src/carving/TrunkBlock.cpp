/*
 * Stores a block's polygons and produces the walls that run along their edges from height 0 to the
 * depth. SetPolygons builds the walls at once and keeps them, while SetPolygon stores just the
 * outline and leaves the walls to be written by AppendWalls. Both ways go through WriteWalls, so
 * the appended geometry has the same layout, and `wallsKept_` tells which way applies.
 */
#include "carving/TrunkBlock.h"

#include "carving/ClipCoords.h"

namespace {

/// Writes the walls of the polygons: two vertices per outline point (top, then at the depth) and
/// two triangles per edge, the indices counted from `first`.
template <typename Index>
void WriteWalls(const IntPolygons& polygons, float depth, tw::Vector3* vertices, tw::Vector2* uvs, tw::Vector3* normals,
                Index* triangles, Index first) {
  Index base = first;
  for (const IntPolygon& p : polygons) {
    const Index n = static_cast<Index>(p.size());
    if (n == 0) continue;
    for (Index j = 0; j < n; ++j) {
      const tw::Vector3 P = ClipCoords::ToWorldVector(p[static_cast<size_t>(j)]);
      *vertices++ = {P.x, P.y, 0};
      *vertices++ = {P.x, P.y, depth};
      *uvs++ = {0, 0};
      *uvs++ = {0, 0.1f};
      *normals++ = {0, 1, 0};
      *normals++ = {0, 1, 0};
      // Neighbouring walls share the vertex pair of their common point. For four points the first
      // edge gives 0,2,1 and 2,3,1, the last 6,0,7 and 0,1,7.
      const Index d = base + 2 * j;
      const Index h = j == n - 1 ? base : d + 2;  // the last edge closes back to the first point
      const Index tri[6] = {d, h, static_cast<Index>(d + 1), h, static_cast<Index>(h + 1), static_cast<Index>(d + 1)};
      for (const Index t : tri) *triangles++ = t;
    }
    base += 2 * n;
  }
}

}  // namespace

void TrunkBlock::SetPolygons(IntPolygons newPolygons, float depth) {
  polygons = std::move(newPolygons);
  const size_t count = WallVertexCount();
  vertices.resize(count);
  uvs.resize(count);
  normals.resize(count);
  // Six indices per outline point, and `count` is already two per point.
  triangles.resize(3 * count);
  WriteWalls<int32_t>(polygons, depth, vertices.data(), uvs.data(), normals.data(), triangles.data(), 0);
  wallsKept_ = true;
  depth_ = depth;
}

// `outline` must not point into this block's own polygons, which are overwritten here.
void TrunkBlock::SetPolygon(std::span<const IntPoint> outline, float depth) {
  polygons.resize(1);
  polygons[0].assign(outline.begin(), outline.end());
  vertices.clear();
  uvs.clear();
  normals.clear();
  triangles.clear();
  wallsKept_ = false;
  depth_ = depth;
}

size_t TrunkBlock::WallVertexCount() const {
  size_t points = 0;
  for (const IntPolygon& p : polygons) points += p.size();
  return 2 * points;
}

void TrunkBlock::AppendWalls(std::vector<tw::Vector3>& meshVertices, std::vector<tw::Vector2>& meshUvs,
                             std::vector<tw::Vector3>& meshNormals, std::vector<uint32_t>& meshTriangles) const {
  // The uv and normal lists must be as long as the vertex list on entry, since this one offset
  // serves all three.
  const uint32_t offset = static_cast<uint32_t>(meshVertices.size());
  if (wallsKept_) {
    meshVertices.insert(meshVertices.end(), vertices.begin(), vertices.end());
    meshUvs.insert(meshUvs.end(), uvs.begin(), uvs.end());
    meshNormals.insert(meshNormals.end(), normals.begin(), normals.end());
    for (const int32_t t : triangles) meshTriangles.push_back(offset + static_cast<uint32_t>(t));
    return;
  }
  const size_t count = WallVertexCount(), at = meshTriangles.size();
  meshVertices.resize(offset + count);
  meshUvs.resize(offset + count);
  meshNormals.resize(offset + count);
  meshTriangles.resize(at + 3 * count);
  // The pointers are taken after the resizes, which may move the storage. Indices start at
  // `offset`, so they need no shifting afterwards.
  WriteWalls<uint32_t>(polygons, depth_, meshVertices.data() + offset, meshUvs.data() + offset,
                       meshNormals.data() + offset, meshTriangles.data() + at, offset);
}
