#include "carving/TerrainDig.h"

#include <gtest/gtest.h>

#include "CarvingRig.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshFilter.h"

using namespace carving_test;
using tw::Vector3;

namespace {
struct Plane {
  tw::MeshPtr shared;
  TerrainDig* dig = nullptr;
  tw::MeshCollider* collider = nullptr;
  /// Three vertices in local space; the plane stands at (0, 1, 0) scaled 2 along x.
  Plane(float radius, float power) {
    shared = std::make_shared<tw::Mesh>("plane");
    shared->SetVertices({{0, 0, 0}, {0.5f, 0, 0}, {5, 0, 0}});
    shared->SetTriangles({0, 1, 2});
    tw::GameObject* go = tw::GameObject::Create("ground");
    go->SetActive(false);
    go->transform()->SetPosition({0, 1, 0});
    go->transform()->SetLocalScale({2, 1, 1});
    go->AddComponent<tw::MeshFilter>()->SetSharedMesh(shared);
    collider = go->AddComponent<tw::MeshCollider>(shared);
    dig = go->AddComponent<TerrainDig>();
    dig->radiusOfDeformation = radius;
    dig->powerOfDeformation = power;
    go->SetActive(true);
  }
};
}  // namespace

TEST(TerrainDig, VerticesInReachSinkEachFrameUntilDeepEnoughAndTheSharedMeshStays) {
  tw::Engine engine;
  CharactersRig rig;
  rig.char1->transform()->SetPosition({0, 1, 0});    // local (0, 0, 0): level with vertex 0
  rig.char2->transform()->SetPosition({100, 1, 0});  // out of reach
  Plane plane(1, 0.3f);
  const float want[] = {-0.3f, -0.6f, -0.9f, -1.2f, -1.2f, -1.2f};
  for (float y : want) {
    engine.Frame(1.0 / 30);
    EXPECT_NEAR(plane.dig->Vertices()[0].y, y, 1e-5);
  }
  // Vertex 1 lies at squared distance 0.25 + depth^2: it sinks while that stays below 1.
  EXPECT_NEAR(plane.dig->Vertices()[1].y, -0.9f, 1e-5);
  EXPECT_EQ(plane.dig->Vertices()[2].y, 0) << "out of reach";
  EXPECT_EQ(plane.dig->PlaneMesh()->Vertices()[0].y, plane.dig->Vertices()[0].y);
  EXPECT_EQ(plane.collider->SharedMesh(), plane.dig->PlaneMesh());
  EXPECT_EQ(plane.shared->Vertices()[0].y, 0) << "the shared mesh asset is untouched";
}

TEST(TerrainDig, AVertexExactlyAtTheThresholdOrOutOfReachLeavesMeshAndColliderAlone) {
  tw::Engine engine;
  CharactersRig rig;
  // Local x = (2 - 0) / 2 = 1 from vertex 0: squared distance exactly 1; far from the others.
  rig.char1->transform()->SetPosition({-2, 1, 0});
  rig.char2->transform()->SetPosition({-2, 1, 0});
  Plane plane(1, 0.3f);
  const uint64_t version = plane.dig->PlaneMesh()->Version();
  const tw::MeshPtr colliderMesh = plane.collider->SharedMesh();
  engine.Frame(1.0 / 30);
  EXPECT_EQ(plane.dig->Vertices()[0].y, 0);
  EXPECT_EQ(plane.dig->PlaneMesh()->Version(), version);
  EXPECT_EQ(plane.collider->SharedMesh(), colliderMesh);
  // A vertex within reach of both characters sinks twice in a frame.
  rig.char1->transform()->SetPosition({0, 1, 0});
  rig.char2->transform()->SetPosition({0, 1, 0});
  engine.Frame(1.0 / 30);
  EXPECT_NEAR(plane.dig->Vertices()[0].y, -0.6f, 1e-5);
}

// A grid plane dug under a runner frame after frame: its collider is met where the mesh is, at
// the sunk vertex (shallow digs, and one below what the collider's tree was built to hold) and
// untouched elsewhere. The grid is large enough for its tree to have many parts.
TEST(TerrainDig, TheColliderIsMetWhereTheSunkPlaneIs) {
  tw::Engine engine;
  CharactersRig rig;
  rig.char1->transform()->SetPosition({30, 0, 30});
  rig.char2->transform()->SetPosition({100, 0, 0});
  constexpr uint32_t n = 40;
  auto grid = std::make_shared<tw::Mesh>("grid");
  std::vector<Vector3> v;
  std::vector<uint32_t> t;
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j < n; ++j) v.push_back({static_cast<float>(j), 0, static_cast<float>(i)});
  for (uint32_t i = 0; i + 1 < n; ++i)
    for (uint32_t j = 0; j + 1 < n; ++j) {
      const uint32_t c = i * n + j;
      t.insert(t.end(), {c, c + n, c + n + 1, c, c + n + 1, c + 1});
    }
  grid->SetVertices(v);
  grid->SetTriangles(t);
  tw::GameObject* go = tw::GameObject::Create("ground");
  go->SetActive(false);
  go->AddComponent<tw::MeshFilter>()->SetSharedMesh(grid);
  auto* collider = go->AddComponent<tw::MeshCollider>(grid);
  auto* dig = go->AddComponent<TerrainDig>();
  dig->radiusOfDeformation = 0.9f;  // the vertex under the runner only, down to 1 below it
  dig->powerOfDeformation = 0.25f;
  go->SetActive(true);
  for (int frame = 1; frame <= 6; ++frame) {
    engine.Frame(1.0 / 30);
    const float depth = 0.25f * static_cast<float>(std::min(frame, 4));
    ASSERT_NEAR(dig->Vertices()[30 * n + 30].y, -depth, 1e-5);
    tw::RaycastHit hit;
    ASSERT_TRUE(tw::Physics::Raycast({30, 5, 30}, {0, -1, 0}, hit, 20)) << frame;
    EXPECT_NEAR(hit.point.y, -depth, 1e-4) << frame;
    ASSERT_TRUE(tw::Physics::Raycast({0.5f, 5, 3.5f}, {0, -1, 0}, hit, 20)) << frame;
    EXPECT_NEAR(hit.point.y, 0, 1e-4) << frame;
    // Halfway to a neighbour the surface is half as deep.
    ASSERT_TRUE(tw::Physics::Raycast({30.5f, 5, 30}, {0, -1, 0}, hit, 20)) << frame;
    EXPECT_NEAR(hit.point.y, -depth / 2, 1e-4) << frame;
    // Sideways under where the plane was: only a tree refitted over the hole meets its far side
    // (the face turned to the ray).
    ASSERT_TRUE(tw::Physics::Raycast({20, -depth / 2, 30.25f}, {1, 0, 0}, hit, 20)) << frame;
    EXPECT_GT(hit.point.x, 30) << frame;
    EXPECT_LT(hit.point.x, 31) << frame;
  }
  EXPECT_EQ(collider->SharedMesh(), dig->PlaneMesh());
}
