#include "carving/TrunkBlock.h"

#include "carving/ClipCoords.h"

void TrunkBlock::SetPolygons(IntPolygons newPolygons, float depth) {
  polygons = std::move(newPolygons);
  RebuildWalls(depth);
}

void TrunkBlock::SetPolygon(std::span<const IntPoint> outline, float depth) {
  polygons.resize(1);
  polygons[0].assign(outline.begin(), outline.end());
  RebuildWalls(depth);
}

void TrunkBlock::RebuildWalls(float depth) {
  size_t points = 0;
  for (const IntPolygon& p : polygons) points += p.size();
  vertices.assign(2 * points, {});
  uvs.assign(2 * points, {});
  normals.assign(2 * points, {});
  triangles.assign(6 * points, 0);
  int32_t base = 0;
  size_t index = 0;
  for (const IntPolygon& p : polygons) {
    const int32_t n = static_cast<int32_t>(p.size());
    if (n == 0) continue;
    for (int32_t j = 0; j < n; ++j) {
      const tw::Vector3 P = ClipCoords::ToWorldVector(p[static_cast<size_t>(j)]);
      const int32_t d = base + 2 * j;
      vertices[size_t(d)] = {P.x, P.y, 0};
      uvs[size_t(d)] = {0, 0};
      normals[size_t(d)] = {0, 1, 0};
      vertices[size_t(d) + 1] = {P.x, P.y, depth};
      uvs[size_t(d) + 1] = {0, 0.1f};
      normals[size_t(d) + 1] = {0, 1, 0};
      const int32_t h = j == n - 1 ? base : d + 2;  // the last edge closes back to the first point
      const int32_t tri[6] = {d, h, d + 1, h, h + 1, d + 1};
      for (int k = 0; k < 6; ++k) triangles[index + size_t(6 * j + k)] = tri[k];
    }
    base += 2 * n;
    index += size_t(6 * n);
  }
}
