/*
 * Sweeps a sphere onto box, sphere, capsule and mesh colliders and compares the hit with values
 * worked out by hand, then tests spheres that overlap something at the start and the overlap
 * queries. The sweep table feeds one parameterized body, which creates an Engine, lets the case
 * build its collider and casts straight down. Every test creates its Engine before its colliders,
 * and the static Physics calls are given no engine to work on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsTestScene.h"
#include "platform/math/MathTestSupport.h"
#include "platform/scene/Transform.h"

namespace tw {
namespace {

using test::FlatQuad;
using test::MakeCollider;
using test::Near;

// A sphere of radius 0.5 swept straight down from `from` onto one collider.
struct SweepCase {
  const char* name;
  // A function, because the table is made before any test body runs, when the Engine for the
  // collider does not exist yet.
  std::function<void()> build;
  Vector3 from;
  float distance;
  Vector3 point, normal;
  int triangle;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SweepCase; failures then print the case name instead of raw bytes.
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class SphereSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SphereSweep, MeetsTheShape) {
  Engine engine;
  const SweepCase& c = GetParam();
  c.build();
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(c.from, 0.5f, Vector3{0, -1, 0}, hit, 10.0f));
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  EXPECT_TRUE(Near(hit.point, c.point));
  EXPECT_TRUE(Near(hit.normal, c.normal));
  EXPECT_EQ(hit.triangleIndex, c.triangle);
  EXPECT_EQ(hit.gameObject()->name, "shape");
  // With the limit 0.01 short of the contact the same sweep must miss, so the maximum distance
  // bounds the travel of the sphere's centre.
  EXPECT_FALSE(Physics::SphereCast(Ray(c.from, {0, -1, 0}), 0.5f, c.distance - 0.01f));
}

const float kRoot2 = std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Physics, SphereSweep,
    ::testing::Values(
        SweepCase{"BoxFace",
                  [] {
                    MakeCollider<BoxCollider>("shape", {0, -0.5f, 0}, Vector3{10, 1, 10});
                  },
                  {1, 5, 2},
                  4.5f,
                  {1, 0, 2},
                  {0, 1, 0},
                  -1},
        SweepCase{"BoxEdge",
                  [] {
                    // The centre passes 0.3 outside the edge at x = 1, so contact comes when it is
                    // sqrt(0.25 - 0.09) = 0.4 above y = 1: distance 5 - 1.4 = 3.6, normal (0.3,
                    // 0.4) / 0.5.
                    MakeCollider<BoxCollider>("shape", {0, 0, 0}, Vector3{2, 2, 2});
                  },
                  {1.3f, 5, 0},
                  3.6f,
                  {1, 1, 0},
                  {0.6f, 0.8f, 0},
                  -1},
        SweepCase{"Sphere",
                  [] {
                    // The centres touch at 1 + 0.5 = 1.5 apart; with x = 0.5 the height is
                    // sqrt(2.25 - 0.25) = kRoot2. Point and normal are equal because the collider
                    // has radius 1 and sits at the origin.
                    MakeCollider<SphereCollider>("shape", {0, 0, 0}, 1.0f);
                  },
                  {0.5f, 5, 0},
                  5 - kRoot2,
                  Vector3{0.5f, kRoot2, 0} / 1.5f,
                  Vector3{0.5f, kRoot2, 0} / 1.5f,
                  -1},
        SweepCase{"CapsuleCap",
                  [] {
                    MakeCollider<CapsuleCollider>("shape", {0, 0, 0}, 0.5f, 3.0f);
                  },
                  {0, 5, 0},
                  3.0f,
                  {0, 1.5f, 0},
                  {0, 1, 0},
                  -1},
        SweepCase{"MeshFace",
                  [] {
                    MakeCollider<MeshCollider>("shape", {0, 0, 0}, FlatQuad(4, 4));
                  },
                  {0.5f, 5, -0.5f},
                  4.5f,
                  {0.5f, 0, -0.5f},
                  {0, 1, 0},
                  1},
        SweepCase{
            "ScaledMeshEdge",
            [] {
              // The scale moves the quad's edge from x = 2 to x = 4, so 4.3 is again 0.3 outside;
              // the centre stops at height 0.4 after 4.6.
              MakeCollider<MeshCollider>("shape", {0, 0, 0}, FlatQuad(4, 4))->transform()->SetLocalScale({2, 1, 2});
            },
            {4.3f, 5, 1},
            4.6f,
            {4, 0, 1},
            {0.6f, 0.8f, 0},
            1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SphereQueries, StartOverlapsAreSkippedByTheNearestAndListedFirstByAll) {
  Engine engine;
  MakeCollider<BoxCollider>("ground", {0, -0.5f, 0}, Vector3{10, 1, 10});
  MakeCollider<MeshCollider>("floor", {0, -3, 0}, FlatQuad(10, 10));
  RaycastHit hit;
  // The sphere spans y -0.3 to 0.7 and already cuts the ground's top at 0, so the nearest hit is
  // the floor at -3: the centre stops at -2.5, 2.7 below its start.
  ASSERT_TRUE(Physics::SphereCast(Vector3{0, 0.2f, 0}, 0.5f, Vector3{0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject()->name, "floor");
  EXPECT_NEAR(hit.distance, 2.7f, 1e-4f);

  std::vector<RaycastHit> all = Physics::SphereCastAll(Ray({0, 0.2f, 0}, {0, -1, 0}), 0.5f);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameObject()->name, "ground");
  // A start overlap has no real contact: it reports distance 0, a zero point and a normal against
  // the sweep direction.
  EXPECT_EQ(all[0].distance, 0.0f);
  EXPECT_EQ(all[0].point, Vector3::zero());
  EXPECT_EQ(all[0].normal, (Vector3{0, 1, 0}));
  EXPECT_EQ(all[1].gameObject()->name, "floor");
}

TEST(SphereQueries, OverlapAndCheck) {
  Engine engine;
  MakeCollider<BoxCollider>("box", {0, 0, 0}, Vector3{2, 2, 2});
  MakeCollider<SphereCollider>("ball", {10, 0, 0}, 1.0f);
  MakeCollider<CapsuleCollider>("pill", {20, 0, 0}, 0.5f, 3.0f);
  MakeCollider<MeshCollider>("quad", {30, 0, 0}, FlatQuad(4, 4));
  auto* coin = MakeCollider<SphereCollider>("coin", {40, 0, 0}, 0.5f);
  coin->SetIsTrigger(true);
  coin->gameObject()->layer = LayerMask::kIgnoreRaycastLayer;

  struct Case {
    Vector3 at;
    float radius;
    const char* expect;  // nullptr: nothing
  };
  // Pairs just inside and just outside the reach. At the box edge (1.3, 1.3) is 0.42 away and
  // found, (1.4, 1.4) is 0.57 away and not, though a test against the box grown by 0.5 on each
  // side would accept both.
  const Case cases[] = {
      {{0, 0, 0}, 0.1f, "box"},       {{1.4f, 0, 0}, 0.5f, "box"},      {{1.6f, 0, 0}, 0.5f, nullptr},
      {{1.3f, 1.3f, 0}, 0.5f, "box"}, {{1.4f, 1.4f, 0}, 0.5f, nullptr}, {{11.4f, 0, 0}, 0.5f, "ball"},
      {{20, 1.9f, 0}, 0.5f, "pill"},  {{20.9f, 0, 0}, 0.5f, "pill"},    {{21.1f, 0, 0}, 0.5f, nullptr},
      {{31, 0.4f, 1}, 0.5f, "quad"},  {{31, 0.6f, 1}, 0.5f, nullptr},   {{32.3f, 0.3f, 0}, 0.5f, "quad"},
  };
  for (const Case& c : cases) {
    std::vector<Collider*> found = Physics::OverlapSphere(c.at, c.radius);
    if (c.expect) {
      ASSERT_EQ(found.size(), 1u) << c.at.x << "," << c.at.y;
      EXPECT_EQ(found[0]->gameObject()->name, c.expect);
    } else {
      EXPECT_TRUE(found.empty()) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(Physics::CheckSphere(c.at, c.radius), c.expect != nullptr);
  }
  // The trigger on "Ignore Raycast" is found only when the mask and the trigger choice allow it.
  EXPECT_TRUE(Physics::OverlapSphere({40, 0, 0}, 0.1f).empty());
  // A mask of -1 has every layer bit set.
  EXPECT_EQ(Physics::OverlapSphere({40, 0, 0}, 0.1f, -1).size(), 1u);
  EXPECT_TRUE(Physics::OverlapSphere({40, 0, 0}, 0.1f, -1, QueryTriggerInteraction::Ignore).empty());
}

}  // namespace
}  // namespace tw
