/*
 * Builds flat grids with Trevalon_ProceduralPlane and checks their vertices, indices, logging and
 * mesh lifetime. GenerateMesh builds at once when the object has a mesh filter; without one, the
 * first call only adds the parts it needs and the second builds. Frames matter only for the
 * rebuild flag, so most tests call GenerateMesh directly and read the mesh from the filter.
 */
#include "tracks/Trevalon_ProceduralPlane.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/GameObject.h"

using tw::Vector3;

namespace {

/// A plane on an object that has a mesh filter from the start, so the first call builds.
Trevalon_ProceduralPlane* MakePlane(bool collider = false) {
  tw::GameObject* go = tw::GameObject::Create("plane");
  // The object stays inactive while it is put together, so that the collider flag is set before
  // activation.
  go->SetActive(false);
  go->AddComponent<tw::MeshFilter>();
  go->AddComponent<tw::MeshRenderer>();
  auto* plane = go->AddComponent<Trevalon_ProceduralPlane>();
  plane->GenerateMeshColliderAfterStart = collider;
  go->SetActive(true);
  return plane;
}

// Looks the mesh up through the filter, as a rebuild replaces the mesh object.
const tw::MeshPtr& MeshOf(Trevalon_ProceduralPlane* plane) {
  return plane->gameObject()->GetComponent<tw::MeshFilter>()->sharedMesh();
}

}  // namespace

TEST(Trevalon_ProceduralPlane, TheDefaultsBuildOneQuad) {
  tw::Engine engine;
  auto* plane = MakePlane();
  plane->GenerateMesh();
  const tw::MeshPtr& m = MeshOf(plane);
  ASSERT_TRUE(m);
  // Vertices run along x first, then z, centred on the origin: index 1 is one step in x, index 2
  // one step in z.
  const std::vector<Vector3> want = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}};
  EXPECT_EQ(m->Vertices(), want);
  EXPECT_EQ(m->GetTriangles(), (std::vector<uint32_t>{2, 1, 0, 2, 3, 1}));
  EXPECT_EQ(m->UV()[0], tw::Vector2(0, 0));
  EXPECT_EQ(m->UV()[3], tw::Vector2(1, 1));
  for (const Vector3& n : m->Normals()) EXPECT_EQ(n, Vector3(0, 1, 0));
}

TEST(Trevalon_ProceduralPlane, SizeAndResolutionShapeTheGrid) {
  tw::Engine engine;
  auto* plane = MakePlane();
  // One resolution serves both axes: 3 gives 3 x 3 = 9 vertices and 2 x 2 cells of two triangles,
  // hence 8 x 3 indices. Width 4 spans x from -2 to 2.
  plane->Plane_resX = 3;
  plane->Plane_length = 0.2f;  // counts as 1
  plane->Plane_width = 4;
  plane->GenerateMesh();
  const tw::MeshPtr& m = MeshOf(plane);
  ASSERT_EQ(m->VertexCount(), 9);
  EXPECT_EQ(m->IndexCount(), 8 * 3);
  EXPECT_EQ(m->Vertices()[4], Vector3(0, 0, 0));
  EXPECT_EQ(m->Vertices()[8], Vector3(2, 0, 0.5f));
  EXPECT_EQ(m->GetBounds().Max(), Vector3(2, 0, 0.5f));
}

TEST(Trevalon_ProceduralPlane, AResolutionBelowTwoIsLoggedAndLeavesAnEmptyMesh) {
  tw::Engine engine;
  for (int res : {1, 0, -5}) {
    // A new capture and a new plane for each value, so that the warning count starts from zero.
    tw::LogCapture log;
    auto* plane = MakePlane(true);
    plane->Plane_resX = res;
    plane->GenerateMesh();
    EXPECT_TRUE(log.HasPart("resolution " + std::to_string(res) + " is below 2")) << res;
    const tw::MeshPtr& m = MeshOf(plane);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->VertexCount(), 0);
    EXPECT_EQ(m->IndexCount(), 0);
    // Bounds without vertices must still have a numeric centre, not the result of dividing by
    // zero.
    EXPECT_FALSE(std::isnan(m->GetBounds().center.x));
    plane->GenerateMesh();  // reported once, not every frame
    EXPECT_EQ(log.Count(tw::LogLevel::Warning), 1);
  }
}

TEST(Trevalon_ProceduralPlane, ALargeGridIndexesBeyondSixteenBits) {
  tw::Engine engine;
  auto* plane = MakePlane();
  // 300 x 300 vertices end at index 89999, above the 65535 that 16 bits can hold; a cut-off index
  // would lower the maximum found below.
  plane->Plane_resX = 300;
  plane->GenerateMesh();
  const tw::MeshPtr& m = MeshOf(plane);
  ASSERT_EQ(m->VertexCount(), 90000);
  uint32_t top = 0;
  for (uint32_t i : m->GetTriangles()) top = std::max(top, i);
  EXPECT_EQ(top, 89999u);
}

TEST(Trevalon_ProceduralPlane, RebuildsEveryFrameOnlyWhenAskedAndReleasesTheReplacedMesh) {
  tw::Engine engine;
  auto* plane = MakePlane();
  plane->GenerateMesh();
  // A weak pointer adds no owner, so it expires once the last holder lets go of the old mesh. A
  // shared pointer here would keep it alive and fail the test.
  std::weak_ptr<tw::Mesh> first = MeshOf(plane);
  // The new resolution alone changes nothing; with the flag set, the next frame builds 4 x 4 = 16
  // vertices.
  plane->Plane_resX = 4;
  engine.Frame(1.0 / 30);
  EXPECT_EQ(MeshOf(plane), first.lock()) << "no rebuild unless asked";
  plane->UpdateMeshEveryFrame = true;
  engine.Frame(1.0 / 30);
  EXPECT_EQ(MeshOf(plane)->VertexCount(), 16);
  EXPECT_TRUE(first.expired()) << "the replaced mesh is released";
}

TEST(Trevalon_ProceduralPlane, WithoutAMeshFilterTheFirstCallPreparesTheObject) {
  tw::Engine engine;
  tw::GameObject* go = tw::GameObject::Create("bare");
  // The object is active, so the collider is there as soon as the component is added, before any
  // mesh exists.
  auto* plane = go->AddComponent<Trevalon_ProceduralPlane>();
  EXPECT_TRUE(go->GetComponent<tw::MeshCollider>()) << "collider added when created";
  plane->GenerateMesh();
  ASSERT_TRUE(go->GetComponent<tw::MeshFilter>());
  ASSERT_TRUE(go->GetComponent<tw::MeshRenderer>());
  const tw::MaterialPtr material = go->GetComponent<tw::MeshRenderer>()->sharedMaterial();
  ASSERT_TRUE(material);
  ASSERT_TRUE(material->shader()) << "a shader name that exists";
  EXPECT_EQ(material->shader()->name, "Standard");
  EXPECT_FALSE(go->GetComponent<tw::MeshFilter>()->sharedMesh()) << "this call builds no mesh";
  // Now that a filter is present, the second call builds the default 2 x 2 grid.
  plane->GenerateMesh();
  EXPECT_EQ(go->GetComponent<tw::MeshFilter>()->sharedMesh()->VertexCount(), 4);
}
