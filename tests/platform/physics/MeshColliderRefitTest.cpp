#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "PhysicsTestScene.h"
#include "platform/math/Bounds.h"
#include "platform/scene/Transform.h"

namespace tw {
namespace {

/// A flat grid of n x n vertices, 0.25 apart, at y = 0, facing up.
MeshPtr GridMesh(int n) {
  auto m = std::make_shared<Mesh>("grid");
  std::vector<Vector3> v;
  std::vector<uint32_t> t;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) v.push_back({j * 0.25f, 0, i * 0.25f});
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j + 1 < n; ++j) {
      const uint32_t c = static_cast<uint32_t>(i * n + j), u = static_cast<uint32_t>(n);
      t.insert(t.end(), {c, c + u, c + u + 1, c, c + u + 1, c + 1});
    }
  m->SetVertices(std::move(v));
  m->SetTriangles(std::move(t));
  return m;
}

/// Moves the vertices within `r` of (x, z) by `by`; returns the box of their old and new places.
Bounds Shove(Mesh& m, float x, float z, float r, Vector3 by) {
  std::vector<Vector3> v = m.Vertices();
  Bounds box;
  bool any = false;
  for (Vector3& p : v) {
    if ((Vector3(p.x, 0, p.z) - Vector3(x, 0, z)).Magnitude() >= r) continue;
    const Vector3 old = p;
    p += by;
    if (!any) box.SetMinMax(old, old);
    any = true;
    box.Encapsulate(old);
    box.Encapsulate(p);
  }
  m.SetVertices(std::move(v));
  return box;
}

/// Lowers the vertices within `r` of (x, z) by `depth`; returns the box of their old and new places.
Bounds Dent(Mesh& m, float x, float z, float r, float depth) { return Shove(m, x, z, r, {0, -depth, 0}); }

/// The nearest crossing of the ray with any of the mesh's triangles facing it (a mesh collider is
/// met from the front only), tested one by one; -1 if none.
float NearestCrossing(const Mesh& m, Vector3 o, Vector3 d, float tMax, int& triangle) {
  float best = -1;
  const auto& v = m.Vertices();
  const auto& t = m.GetTriangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vector3 a = v[t[i]], e1 = v[t[i + 1]] - a, e2 = v[t[i + 2]] - a;
    if (Vector3::Dot(Vector3::Cross(e1, e2), d) >= 0) continue;  // its back
    const Vector3 p = Vector3::Cross(d, e2);
    const float det = Vector3::Dot(e1, p);
    if (std::fabs(det) < 1e-9f) continue;
    const Vector3 s = o - a;
    const float u = Vector3::Dot(s, p) / det;
    const Vector3 q = Vector3::Cross(s, e1);
    const float w = Vector3::Dot(d, q) / det;
    const float dist = Vector3::Dot(e2, q) / det;
    if (u < 0 || w < 0 || u + w > 1 || dist < 0 || dist > tMax) continue;
    if (best < 0 || dist < best) {
      best = dist;
      triangle = static_cast<int>(i / 3);
    }
  }
  return best;
}

}  // namespace

// A bumpy mesh whose triangles come in no order at all: every ray meets what a test of each
// triangle meets.
TEST(MeshColliderRefit, ATreeOfShuffledTrianglesFindsWhatEveryTriangleTestedFinds) {
  Engine engine;
  auto mesh = GridMesh(70);  // 9,522 triangles
  std::vector<Vector3> v = mesh->Vertices();
  for (Vector3& p : v) p.y = 0.4f * std::sin(p.x * 1.7f) * std::cos(p.z * 1.3f);
  mesh->SetVertices(v);
  std::vector<uint32_t> tris = mesh->GetTriangles();
  std::mt19937 rng(11);
  std::vector<size_t> order(tris.size() / 3);
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<uint32_t> shuffled;
  for (size_t i : order) shuffled.insert(shuffled.end(), {tris[i * 3], tris[i * 3 + 1], tris[i * 3 + 2]});
  mesh->SetTriangles(shuffled);
  test::MakeCollider<MeshCollider>("bumps", {0, 0, 0}, mesh);

  std::uniform_real_distribution<float> at(-1, 18.5f), tilt(-1, 1);
  int hits = 0;
  for (int q = 0; q < 300; ++q) {
    // Down and slanted from above, and nearly level through the bumps.
    const bool level = q % 3 == 0;
    const Vector3 o = level ? Vector3(-2, tilt(rng) * 0.3f, at(rng)) : Vector3(at(rng), 3, at(rng));
    const Vector3 d =
        (level ? Vector3(1, 0.02f * tilt(rng), 0.2f * tilt(rng)) : Vector3(tilt(rng), -2, tilt(rng))).Normalized();
    int triangle = -1;
    const float expected = NearestCrossing(*mesh, o, d, 40, triangle);
    RaycastHit hit;
    const bool found = Physics::Raycast(o, d, hit, 40);
    ASSERT_EQ(found, expected >= 0) << q;
    if (!found) continue;
    ++hits;
    EXPECT_NEAR(hit.distance, expected, 1e-3) << q;
  }
  EXPECT_GT(hits, 200);
}

// A big grid (several subtrees) dented again and again: the refitted collider answers every ray
// as a collider built afresh from the same mesh does, vertical rays and sideways ones alike.
TEST(MeshColliderRefit, ARefittedTreeAnswersLikeARebuiltOne) {
  Engine engine;
  auto refitMesh = GridMesh(80), rebuiltMesh = GridMesh(80);
  auto* refit = test::MakeCollider<MeshCollider>("refit", {0, 0, 0}, refitMesh);
  auto* rebuilt = test::MakeCollider<MeshCollider>("rebuilt", {0, 0, 40}, rebuiltMesh);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> at(1, 19), unit(0, 1);
  for (int k = 0; k < 40; ++k) {
    const float x = at(rng), z = at(rng);
    // Mostly shallow dents (within the tree's range: a partial refit), now and then a deep one
    // beyond it (a whole refit).
    const float depth = k % 10 == 9 ? 3.0f : 0.5f * unit(rng);
    refit->RefitMoved(Dent(*refitMesh, x, z, 1.2f, depth));
    Dent(*rebuiltMesh, x, z, 1.2f, depth);
    rebuilt->SetSharedMesh(rebuiltMesh);
    for (int q = 0; q < 20; ++q) {
      const float px = at(rng), pz = at(rng), py = -unit(rng) * 2;
      RaycastHit a, b;
      const bool hitA = Physics::Raycast({px, 5, pz}, {0, -1, 0}, a, 20);
      const bool hitB = Physics::Raycast({px, 5, pz + 40}, {0, -1, 0}, b, 20);
      ASSERT_EQ(hitA, hitB) << k << "/" << q;
      if (hitA) {
        ASSERT_NEAR(a.point.y, b.point.y, 1e-4) << k << "/" << q;
      }
      // Sideways, below the original surface: only a tree refitted above the dents finds them.
      const bool sideA = Physics::Raycast({-1, py, pz}, {1, 0, 0}, a, 22);
      const bool sideB = Physics::Raycast({-1, py, pz + 40}, {1, 0, 0}, b, 22);
      ASSERT_EQ(sideA, sideB) << "sideways " << k << "/" << q;
      if (sideA) {
        ASSERT_NEAR(a.point.x, b.point.x, 1e-4) << "sideways " << k << "/" << q;
      }
    }
    // Both colliders' boxes are the box of their triangles' corners, after a partial refit (which
    // may only grow it), a whole one (deep dents) and a rebuild from moved vertices alike.
    Bounds corners(refitMesh->Vertices()[0], {});
    for (const Vector3& p : refitMesh->Vertices()) corners.Encapsulate(p);
    const Bounds a = refit->GetBounds(), b = rebuilt->GetBounds();
    EXPECT_LE(a.Min().y, corners.Min().y + 1e-4f) << k;
    EXPECT_GE(a.Max().y, corners.Max().y - 1e-4f) << k;
    if (depth > 1) {
      EXPECT_NEAR(a.Min().y, corners.Min().y, 1e-4f) << k;
    }
    EXPECT_NEAR(b.Min().y, corners.Min().y, 1e-4f) << k;
    EXPECT_NEAR(b.Max().y, corners.Max().y, 1e-4f) << k;
    EXPECT_NEAR(b.Min().x, corners.Min().x, 1e-4f) << k;
    EXPECT_NEAR(b.Max().z - 40, corners.Max().z, 1e-4f) << k;
  }
  EXPECT_EQ(refit->SharedMesh(), refitMesh);
}

// A level started again builds colliders of the very same triangles: they take a copy of the tree
// built first, and a dent in one of them (or in the first) never reaches another.
TEST(MeshColliderRefit, CollidersOfTheSameTrianglesShareNoTree) {
  Engine engine;
  auto firstMesh = GridMesh(40);
  auto* first = test::MakeCollider<MeshCollider>("first", {0, 0, 0}, firstMesh);
  first->RefitMoved(Dent(*firstMesh, 5, 5, 1.2f, 0.5f));
  // Built after the first was dented, from the triangles the first was built from.
  auto secondMesh = GridMesh(40);
  auto* second = test::MakeCollider<MeshCollider>("second", {0, 0, 20}, secondMesh);
  second->RefitMoved(Dent(*secondMesh, 3, 3, 1.2f, 0.3f));
  // A shallower dent of the first over the same place refits the first's tree there only.
  first->RefitMoved(Dent(*firstMesh, 3, 3.5f, 1.2f, 0.1f));
  const struct {
    Vector3 from;
    float y;
  } rays[] = {{{5, 5, 5}, -0.5f}, {{3, 5, 3.5f}, -0.1f}, {{5, 5, 25}, 0}, {{3, 5, 23}, -0.3f}, {{8, 5, 28}, 0}};
  for (const auto& r : rays) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(r.from, {0, -1, 0}, hit, 20)) << r.from.x << "," << r.from.z;
    EXPECT_NEAR(hit.point.y, r.y, 1e-4) << r.from.x << "," << r.from.z;
  }
  // Sideways under the second's surface: its tree was refitted over its own dent only.
  RaycastHit side;
  EXPECT_TRUE(Physics::Raycast({-1, -0.2f, 23}, {1, 0, 0}, side, 22));
  EXPECT_FALSE(Physics::Raycast({-1, -0.2f, 25}, {1, 0, 0}, side, 22));
  // The first goes; the second's tree is its own and still answers.
  DestroyImmediate(first->gameObject());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 5, 23}, {0, -1, 0}, hit, 20));
  EXPECT_NEAR(hit.point.y, -0.3f, 1e-4);
}

// Colliders of the same triangles made one after another, each while an earlier one still holds
// the tree kept for them, refitted or not: every one answers each ray as a test of its own
// triangles one by one does, whatever the others did to theirs (moved aside within the tree's
// range, a partial refit, or far beyond it, a whole one).
TEST(MeshColliderRefit, CollidersOfTheSameTrianglesAnswerLikeTheirOwnTriangles) {
  Engine engine;
  constexpr int kMake = -1;
  const struct {
    int collider;  // the one moved, or kMake for a new collider
    float x, z, r;
    Vector3 by;
  } steps[] = {
      {kMake, 0, 0, 0, {}},
      {kMake, 0, 0, 0, {}},              // while the first holds the tree, unrefitted
      {0, 5, 5, 30, {30, 0, 0}},         // all of it, far aside: a whole refit
      {kMake, 0, 0, 0, {}},              // after the first was refitted
      {2, 4, 6, 2.5f, {0.2f, 0, 0.2f}},  // a part, a little aside: a partial refit
      {kMake, 0, 0, 0, {}},
      {kMake, 0, 0, 0, {}},  // while the fourth holds the tree, unrefitted
      {4, 6, 4, 2.5f, {-0.2f, 0, 0.1f}},
      {3, 5, 5, 30, {0, 0, -3}},
      {kMake, 0, 0, 0, {}},
      {1, 3, 3, 1.5f, {0.1f, -0.4f, 0}},
  };
  std::vector<std::pair<MeshPtr, MeshCollider*>> made;
  const float kRow = 60;  // each collider's own row along z
  for (const auto& s : steps) {
    if (s.collider == kMake) {
      auto mesh = GridMesh(40);
      made.push_back(
          {mesh, test::MakeCollider<MeshCollider>("c", {0, 0, kRow * static_cast<float>(made.size())}, mesh)});
    } else {
      auto& [mesh, collider] = made[static_cast<size_t>(s.collider)];
      collider->RefitMoved(Shove(*mesh, s.x, s.z, s.r, s.by));
    }
  }
  int hits = 0;
  for (size_t i = 0; i < made.size(); ++i) {
    const float row = kRow * static_cast<float>(i);
    for (float x = -1; x < 42; x += 0.37f)
      for (float z = -4; z < 11; z += 0.41f) {
        int triangle = -1;
        const float expected = NearestCrossing(*made[i].first, {x, 5, z}, {0, -1, 0}, 20, triangle);
        RaycastHit hit;
        const bool met = Physics::Raycast({x, 5, z + row}, {0, -1, 0}, hit, 20);
        ASSERT_EQ(met, expected >= 0) << i << ": " << x << "," << z;
        if (!met) continue;
        ++hits;
        ASSERT_NEAR(hit.distance, expected, 1e-4) << i << ": " << x << "," << z;
      }
  }
  EXPECT_GT(hits, 3000);
}

TEST(MeshColliderRefit, AnotherVertexCountRebuildsInstead) {
  Engine engine;
  auto mesh = GridMesh(4);
  auto* collider = test::MakeCollider<MeshCollider>("c", {0, 0, 0}, mesh);
  auto bigger = GridMesh(8);
  mesh->SetVertices(bigger->Vertices());
  mesh->SetTriangles(bigger->GetTriangles());
  collider->RefitMoved(Bounds({0, 0, 0}, {1, 1, 1}));
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({1.6f, 5, 1.6f}, {0, -1, 0}, hit, 20)) << "the grown grid is met";
}

}  // namespace tw
