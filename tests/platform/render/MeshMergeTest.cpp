/*
 * Checks how Mesh::CombineMeshes joins a list of meshes, each with a submesh number and a matrix,
 * into one. Vertices are appended entry by entry and transformed, and each entry's indices are
 * shifted by the number of vertices before it. By default the result is a single submesh; passing
 * false keeps one for each entry that is used. The expected values follow from that order, so
 * reordering a list changes them.
 */
#include <gtest/gtest.h>

#include "platform/render/CombineInstance.h"
#include "platform/render/Primitives.h"

namespace tw {
namespace {

// A right triangle at the origin facing -z. The single colour tells which source a merged vertex
// came from.
MeshPtr Triangle(Color c) {
  auto m = std::make_shared<Mesh>("tri");
  m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  m->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  m->SetColors({c, c, c});
  m->SetTriangles({0, 1, 2});
  return m;
}

TEST(MeshMerge, VerticesGoToWorldSpaceAndIndicesAreOffset) {
  auto a = Triangle(Color::red()), b = Triangle(Color::blue());
  // The second entry fills vertices 3 to 5. Its (0, 1, 0) is scaled to (0, 2, 0), unchanged by the
  // turn about y, then moved up 5 to (0, 7, 0), which is merged vertex 4.
  std::vector<CombineInstance> list = {
      {a, 0, Matrix4x4::Translate({10, 0, 0})},
      {b, 0, Matrix4x4::TRS({0, 5, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2})},
  };
  Mesh merged;
  merged.CombineMeshes(list);
  ASSERT_EQ(merged.VertexCount(), 6);
  EXPECT_EQ(merged.Vertices()[0], Vector3(10, 0, 0));
  EXPECT_EQ(merged.Vertices()[2], Vector3(11, 0, 0));
  EXPECT_EQ(merged.Vertices()[4], Vector3(0, 7, 0));
  EXPECT_EQ(merged.Vertices()[5], Vector3(0, 5, -2)) << "x turned a quarter about y, scaled by 2";
  EXPECT_EQ(merged.Normals()[3], Vector3(-1, 0, 0)) << "normals turn with the entry, and stay unit length";
  EXPECT_EQ(merged.Colors()[3], Color::blue());
  EXPECT_EQ(merged.SubMeshCount(), 1);
  EXPECT_EQ(merged.GetTriangles(0), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(merged.GetBounds().Contains({10.5f, 0.5f, 0}));
}

TEST(MeshMerge, SubmeshesAreKeptWhenNotMergedAndEmptyEntriesSkipped) {
  auto a = Triangle(Color::red()), b = Triangle(Color::green());
  std::vector<CombineInstance> list = {
      {a, 0, Matrix4x4::identity()},
      {nullptr, 0, Matrix4x4::identity()},  // a part found inactive: empty entry
      {std::make_shared<Mesh>("empty"), 0, Matrix4x4::identity()},
      {b, 0, Matrix4x4::Translate({0, 0, 3})},
  };
  Mesh merged;
  // Four entries give two submeshes, because the null mesh and the one without vertices add none.
  // The second submesh still starts at index 3, as all submeshes share one vertex list.
  merged.CombineMeshes(list, false);
  ASSERT_EQ(merged.SubMeshCount(), 2);
  EXPECT_EQ(merged.GetTriangles(0), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(merged.GetTriangles(1), (std::vector<uint32_t>{3, 4, 5}));
  EXPECT_EQ(merged.Vertices()[3], Vector3(0, 0, 3));
}

TEST(MeshMerge, OnlyTheChosenSubmeshIsTakenAndMissingAttributesAreFilled) {
  auto two = std::make_shared<Mesh>("two");
  two->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
  two->SetTriangles({0, 1, 2}, 0);
  two->SetTriangles({1, 3, 2}, 1);
  auto cube = MeshPrimitives::Cube();  // has normals and texture coordinates; `two` has neither
  std::vector<CombineInstance> list = {{two, 1, Matrix4x4::identity()}, {cube, 0, Matrix4x4::identity()}};
  Mesh merged;
  merged.CombineMeshes(list);
  // All four vertices of `two` are taken although submesh 1 uses only three. Its indices therefore
  // stay 1, 3, 2, and those of the cube move up by 4.
  EXPECT_EQ(merged.VertexCount(), 4 + cube->VertexCount());
  // Attribute lists must match the vertex count even when one source lacks the attribute;
  // otherwise the cube's normals would line up with the wrong vertices.
  EXPECT_EQ(merged.Normals().size(), merged.Vertices().size());
  EXPECT_EQ(merged.UV().size(), merged.Vertices().size());
  const auto& t = merged.GetTriangles(0);
  ASSERT_EQ(t.size(), 3 + cube->GetTriangles(0).size());
  EXPECT_EQ((std::vector<uint32_t>(t.begin(), t.begin() + 3)), (std::vector<uint32_t>{1, 3, 2}));
  EXPECT_EQ(t[3], 4 + cube->GetTriangles(0)[0]);

  Mesh none;
  // A list with nothing usable gives an empty mesh.
  none.CombineMeshes({{nullptr, 0, Matrix4x4::identity()}});
  EXPECT_EQ(none.VertexCount(), 0);
  EXPECT_EQ(none.IndexCount(), 0);
}

}  // namespace
}  // namespace tw
