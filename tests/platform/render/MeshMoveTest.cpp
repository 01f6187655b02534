#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/Mesh.h"

namespace tw {
namespace {

/// A bumpy grid of `n` x `n` vertices whose triangles are split over two submeshes (the second
/// one also holds a triangle that uses one vertex twice).
Mesh Grid(int n) {
  Mesh m("grid");
  std::vector<Vector3> v;
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) v.push_back({float(x), 0.1f * std::sin(float(x * z)), float(z)});
  m.SetVertices(v);
  std::vector<uint32_t> a, b;
  for (int z = 0; z + 1 < n; ++z)
    for (int x = 0; x + 1 < n; ++x) {
      const uint32_t i = uint32_t(z * n + x);
      auto& dst = (x + z) % 2 ? a : b;
      dst.insert(dst.end(), {i, i + uint32_t(n), i + 1, i + 1, i + uint32_t(n), i + uint32_t(n) + 1});
    }
  b.insert(b.end(), {0, 0, 1});
  m.SetSubMeshCount(2);
  m.SetTriangles(a, 0);
  m.SetTriangles(b, 1);
  return m;
}

/// The same positions given to a mesh that works everything out afresh.
void ExpectSameAsWhole(const Mesh& moved, const std::vector<Vector3>& positions) {
  Mesh whole = Grid(8);
  whole.SetVertices(positions);
  whole.RecalculateNormals();
  ASSERT_EQ(moved.Normals().size(), whole.Normals().size());
  for (size_t i = 0; i < whole.Normals().size(); ++i) {
    // Summed in the same order, so equal to the bit.
    EXPECT_EQ(moved.Normals()[i].x, whole.Normals()[i].x) << i;
    EXPECT_EQ(moved.Normals()[i].y, whole.Normals()[i].y) << i;
    EXPECT_EQ(moved.Normals()[i].z, whole.Normals()[i].z) << i;
  }
  EXPECT_EQ(moved.GetBounds().Min(), whole.GetBounds().Min());
  EXPECT_EQ(moved.GetBounds().Max(), whole.GetBounds().Max());
}

TEST(MeshMove, PressesAndRepairsGiveTheNormalsAndBoundsOfAWholeRecalculation) {
  Mesh m = Grid(8);
  m.SetUV(std::vector<Vector2>(64, Vector2(0.5f, 0.5f)));
  m.RecalculateNormals();
  std::vector<Vector3> v = m.Vertices();
  const uint64_t before = m.Version();

  // Pressed down in one place (the box grows), then deeper at a corner, then given back.
  v[27].y -= 0.5f;
  v[28].y -= 0.25f;
  Bounds region;
  EXPECT_TRUE(m.MoveVertices(v, true, &region));
  ExpectSameAsWhole(m, v);
  EXPECT_GT(m.Version(), before);
  EXPECT_EQ(region.Min(), Vector3(3, -0.5f + 0.1f * std::sin(9.0f), 3));
  EXPECT_FLOAT_EQ(region.Max().x, 4);
  EXPECT_EQ(m.UV().size(), 64u) << "other attributes are kept";

  v[0].y -= 2;
  m.MoveVertices(v, true);
  ExpectSameAsWhole(m, v);

  v = Grid(8).Vertices();  // back where they started: the box shrinks again
  m.MoveVertices(v, true);
  ExpectSameAsWhole(m, v);

  const uint64_t still = m.Version();
  EXPECT_FALSE(m.MoveVertices(v, true, &region)) << "nothing moved";
  EXPECT_EQ(m.Version(), still);
}

TEST(MeshMove, OnlyTheVerticesInTheGivenRangeAreTaken) {
  Mesh m = Grid(8);
  m.RecalculateNormals();
  std::vector<Vector3> v = m.Vertices();
  v[3].y -= 1;   // outside the range: the caller says it did not move, so it is not read
  v[20].y -= 1;  // inside
  Bounds region;
  EXPECT_TRUE(m.MoveVertices(v, true, &region, {16, 24}));
  EXPECT_EQ(m.Vertices()[3], Grid(8).Vertices()[3]);
  v[3] = Grid(8).Vertices()[3];
  ExpectSameAsWhole(m, v);
  EXPECT_FLOAT_EQ(region.Min().x, 4);
  EXPECT_FALSE(m.MoveVertices(v, true, nullptr, {30, 30})) << "an empty range moves nothing";
}

// A press works its bounds out over the range it was given; only where a vertex left a face of
// the box inwards and nothing in the range still reaches that face must every vertex be looked
// at. Either way the box is the one a whole recalculation gives.
TEST(MeshMove, BoundsOverTheMovedRangeAreTheBoundsOfEveryVertex) {
  // A flat 5 x 5 plane (x, z 0..4 at y 0) with one peak at (2, 1, 2), vertex 12.
  const auto plane = [] {
    Mesh m("plane");
    std::vector<Vector3> v;
    for (int z = 0; z < 5; ++z)
      for (int x = 0; x < 5; ++x) v.push_back({float(x), x == 2 && z == 2 ? 1.0f : 0.0f, float(z)});
    m.SetVertices(v);
    return m;
  };
  const struct {
    const char* name;
    std::vector<std::pair<uint32_t, Vector3>> moves;
    IndexRange range;
  } cases[] = {
      {"a row pressed down, the range holding the flat top", {{6, {1, -0.5f, 1}}, {7, {2, -0.25f, 1}}}, {5, 10}},
      {"the peak pressed flat, the range only the peak", {{12, {2, 0, 2}}}, {12, 13}},
      {"the peak pressed halfway, flat vertices around it", {{12, {2, 0.5f, 2}}}, {10, 15}},
      {"a corner moved in along x, its column outside the range", {{0, {0.5f, 0, 0}}}, {0, 1}},
      {"the whole left column moved in",
       {{0, {0.5f, 0, 0}}, {5, {0.5f, 0, 1}}, {10, {0.5f, 0, 2}}, {15, {0.5f, 0, 3}}, {20, {0.5f, 0, 4}}},
       {0, 21}},
      {"a corner moved out", {{24, {5, 0, 4}}}, {24, 25}},
      {"the peak pressed flat, every vertex given", {{12, {2, 0, 2}}}, IndexRange::All()},
      {"a vertex on the left face moved along y only", {{10, {0, -1, 2}}}, {10, 11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m = plane();
    std::vector<Vector3> v = m.Vertices();
    for (const auto& [i, p] : c.moves) v[i] = p;
    EXPECT_TRUE(m.MoveVertices(v, false, nullptr, c.range));
    Mesh whole = plane();
    whole.SetVertices(v);
    EXPECT_EQ(m.GetBounds().Min(), whole.GetBounds().Min());
    EXPECT_EQ(m.GetBounds().Max(), whole.GetBounds().Max());
  }
}

TEST(MeshMove, NormalsGivenOrStaleAreWorkedOutWhole) {
  // Normals set by hand, or triangles changed since the last recalculation: the whole mesh.
  Mesh m = Grid(8);
  m.SetNormals(std::vector<Vector3>(64, Vector3(0, 0, -1)));
  std::vector<Vector3> v = m.Vertices();
  v[9].y += 1;
  m.MoveVertices(v, true);
  ExpectSameAsWhole(m, v);

  Mesh changed = Grid(8);
  changed.RecalculateNormals();
  changed.SetTriangles(changed.GetTriangles(1), 1);  // same list again: the adjacency is built anew
  v[10].y += 1;
  changed.MoveVertices(v, true);
  ExpectSameAsWhole(changed, v);
}

TEST(MeshMove, AListOfTheWrongLengthChangesNothing) {
  Mesh m = Grid(4);
  const auto v = m.Vertices();
  Log::SetEchoToStderr(false);
  EXPECT_FALSE(m.MoveVertices(std::vector<Vector3>(3), true));
  Log::SetEchoToStderr(true);
  EXPECT_EQ(m.Vertices(), v);
}

TEST(VectorMinMax, ANaNGivesWayToTheOtherValueAsFminDoes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct { float a, b; } cases[] = {{1, 2}, {2, 1}, {-0.5f, -3}, {nan, 4}, {4, nan}, {-INFINITY, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(Vector3::Min({c.a, 0, 0}, {c.b, 0, 0}).x, std::fmin(c.a, c.b)) << c.a << " " << c.b;
    EXPECT_EQ(Vector3::Max({c.a, 0, 0}, {c.b, 0, 0}).x, std::fmax(c.a, c.b)) << c.a << " " << c.b;
  }
  EXPECT_TRUE(std::isnan(Vector3::Min({nan, 0, 0}, {nan, 0, 0}).x));
}

}  // namespace
}  // namespace tw
