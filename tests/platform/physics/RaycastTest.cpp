/*
 * Casts rays into small scenes and checks which collider is hit, where, at what distance, in what
 * order and under which masks and trigger settings. Tests that need a scene construct an Engine
 * first, place colliders through MakeCollider or a table entry's callback, and then query Physics
 * directly. Many change a transform, collider or mesh and query again with no frame in between, so
 * the query itself has to take in pending changes. The two parameterised suites keep their inputs
 * and expected results in tables, while the mesh tests rely on the vertex and triangle order of
 * FlatQuad to predict triangle indices and texture coordinates.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestScene.h"
#include "platform/base/Log.h"
#include "platform/math/MathTestSupport.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Transform.h"

namespace tw {
namespace {

using test::FlatQuad;
using test::MakeCollider;
using test::Near;

// Each case puts one collider on a child of a placed parent, names a point on its surface in
// the child's local space and the outward normal there, and casts at it from 5 away.
struct KindCase {
  // Also becomes the test's name suffix, so it must be unique within the table and made of
  // letters, digits and underscores, as GoogleTest demands.
  const char* name;
  // Called once the child is placed. The collider it returns is the one the ray has to report.
  std::function<Collider*(GameObject*)> add;
  Vector3 parentPos, parentEuler, parentScale;
  Vector3 childPos;
  // The normal is turned by the child's rotation but not adjusted for scale, so under a
  // non-uniform scale it has to point along a local axis to stay perpendicular to the surface.
  Vector3 localPoint, localNormal;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class RayAgainstKinds : public ::testing::TestWithParam<KindCase> {};

// Computes the expected hit from the transform alone and compares it with what the physics world
// reports, so a scale, rotation or centre that is lost on the way to the collider shows up as a
// wrong point or a miss.
TEST_P(RayAgainstKinds, HitsTheSurfaceUnderAPlacedParent) {
  Engine engine;
  const KindCase& k = GetParam();
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition(k.parentPos);
  parent->transform()->SetEulerAngles(k.parentEuler);
  parent->transform()->SetLocalScale(k.parentScale);
  GameObject* child = GameObject::Create("shape", parent->transform());
  child->transform()->SetLocalPosition(k.childPos);
  Collider* c = k.add(child);

  Transform* t = child->transform();
  // Applies the child's whole chain of scale, rotation and position. In BoxNonUniformScale the
  // local height 1 is scaled by 1, left alone by the turn about y, and raised by the parent's 1,
  // giving a world height of 2.
  Vector3 point = t->TransformPoint(k.localPoint);
  // Normalized because the ray start below is 5 units along it, and that same 5 is the distance
  // expected of the hit.
  Vector3 normal = (t->Rotation() * k.localNormal).Normalized();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(point + normal * 5.0f, -normal, hit, 10.0f));
  EXPECT_EQ(hit.collider.get(), c);
  EXPECT_EQ(hit.gameObject(), child);
  EXPECT_EQ(hit.transform(), t);
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_TRUE(Near(hit.point, point));
  EXPECT_TRUE(Near(hit.normal, normal));
  EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
  // Too short to reach, and from the far side through the solid: no hit on this collider.
  EXPECT_FALSE(Physics::Raycast(point + normal * 5.0f, -normal, 4.9f));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, RayAgainstKinds,
    ::testing::Values(
        KindCase{"BoxNonUniformScale",
                 [](GameObject* g) {
                   // The centre offset moves the box to x from 0 to 1. The tested point at x = 0.8
                   // lies on its top face, but would be outside a box centred at 0, which ends at
                   // 0.5, so an ignored offset gives a miss.
                   return g->AddComponent<BoxCollider>(Vector3{1, 2, 3}, Vector3{0.5f, 0, 0});
                 },
                 {3, 1, -2},
                 {0, 90, 0},
                 {2, 1, 1},
                 {0, 0, 0},
                 {0.8f, 1, 0.2f},
                 {0, 1, 0}},
        KindCase{"BoxTilted",
                 [](GameObject* g) {
                   // A depth of 3 puts the faces at z = -1.5 and 1.5; the point tested is on the
                   // first, with its normal along -z.
                   return g->AddComponent<BoxCollider>(Vector3{1, 2, 3});
                 },
                 {0, 2, 0},
                 {30, 45, 10},
                 {1, 1, 1},
                 {1, 0, 0},
                 {0.1f, 0.2f, -1.5f},
                 {0, 0, -1}},
        KindCase{"SphereScaled",
                 [](GameObject* g) {
                   // The centre is at local y = 1 and the radius 0.5, so (0.5, 1, 0) is the
                   // sphere's outermost point in +x. The parent's scale of 2 makes the radius 1 in
                   // the world.
                   return g->AddComponent<SphereCollider>(0.5f, Vector3{0, 1, 0});
                 },
                 {-4, 0, 7},
                 {0, 0, 90},
                 {2, 2, 2},
                 {0, 1, 0},
                 {0.5f, 1, 0},
                 {1, 0, 0}},
        KindCase{"CapsuleSide",
                 [](GameObject* g) { return g->AddComponent<CapsuleCollider>(0.5f, 3.0f, CapsuleCollider::Z); },
                 {1, 1, 1},
                 {0, 30, 0},
                 {2, 2, 2},
                 {0, 0, 1},
                 {0.5f, 0, 0.5f},
                 {1, 0, 0}},
        KindCase{"CapsuleCap",
                 [](GameObject* g) { return g->AddComponent<CapsuleCollider>(0.5f, 3.0f, CapsuleCollider::Z); },
                 {1, 1, 1},
                 {0, 30, 0},
                 {2, 2, 2},
                 {0, 0, 1},
                 {0, 0, 1.5f},
                 {0, 0, 1}},
        KindCase{"MeshRotatedScaled",
                 [](GameObject* g) { return g->AddComponent<MeshCollider>(FlatQuad(4, 4)); },
                 {0, 0, 5},
                 {90, 0, 0},
                 {2, 3, 2},
                 {0, 0, 0},
                 {0.5f, 0, 0.5f},
                 {0, 1, 0}},
        KindCase{"ConvexMesh",
                 [](GameObject* g) {
                   auto m = std::make_shared<Mesh>("cube");
                   std::vector<Vector3> v;
                   // The three low bits of i choose the signs of x, y and z, which yields the
                   // eight corners. For i = 5, binary 101, the corner is (1, -1, 1).
                   for (int i = 0; i < 8; ++i)
                     v.push_back({(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f});
                   // No triangles are set, so the convex shape has to come from these points
                   // alone.
                   m->SetVertices(v);
                   return g->AddComponent<MeshCollider>(m, true);
                 },
                 {0, 0, 0},
                 {0, 45, 0},
                 {1, 1, 1},
                 {0, 0, 0},
                 {0.2f, 1, 0.3f},
                 {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, NearestOfSeveralAndEveryHitInOrder) {
  Engine engine;
  // Created farthest first, so a result sorted by distance cannot come about by creation order.
  auto* far = MakeCollider<BoxCollider>("far", {0, 0, 15});
  auto* mid = MakeCollider<SphereCollider>("mid", {0, 0, 10});
  auto* near = MakeCollider<BoxCollider>("near", {0, 0, 5});
  (void)mid;

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.collider.get(), near);
  // A box of default size reaches 0.5 either side of its centre, so the near face is at 5 - 0.5 =
  // 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

  // The direction has length 2, yet the distances must stay in world units: the far box is
  // expected at 15 - 0.5 = 14.5, not at half that.
  std::vector<RaycastHit> all = Physics::RaycastAll(Vector3{0, 0, 0}, Vector3{0, 0, 2});  // direction need not be unit
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject()->name, "near");
  EXPECT_EQ(all[1].gameObject()->name, "mid");
  EXPECT_EQ(all[2].gameObject()->name, "far");
  EXPECT_NEAR(all[2].distance, 14.5f, 1e-5f);

  RaycastHit buffer[2];
  // Three colliders lie on the ray but the buffer takes two, so the farthest is dropped and the
  // count returned is the number written.
  EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), buffer), 2);
  EXPECT_EQ(buffer[0].gameObject()->name, "near");
  EXPECT_EQ(buffer[1].gameObject()->name, "mid");
  // With a reach of 7 just the near box counts, since the sphere begins beyond it.
  EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), buffer, 7.0f), 1);
  // An empty buffer is valid input and gives a count of 0.
  EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), std::span<RaycastHit>()), 0);

  // From inside the near box the ray leaves it unseen and meets the next.
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 5}, Vector3{0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name, "mid");
  // No hit beyond the reach, sideways, or with a zero direction.
  EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}, 4.4f));
  EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 1, 0}));
  EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 0}));
  EXPECT_EQ(far->GetBounds().Min().z, 14.5f);
}

// Puts one box on each of three layers along a single ray, at z = 5, 10 and 15, and reads from the
// names hit which layers a mask lets through.
TEST(Raycast, LayerMasks) {
  Engine engine;
  LayerMask::SetLayerName(8, "Obstacles");
  MakeCollider<BoxCollider>("default", {0, 0, 5});
  MakeCollider<BoxCollider>("ignored", {0, 0, 10})->gameObject()->layer = LayerMask::NameToLayer("Ignore Raycast");
  MakeCollider<BoxCollider>("obstacle", {0, 0, 15})->gameObject()->layer = 8;

  struct Case {
    int mask;
    std::vector<std::string> hits;
  };
  // The expected names are in order of distance. AllLayers gives the same result here as the
  // default mask and leaves out the Ignore Raycast layer, whereas -1 has each bit set and includes
  // it.
  const Case cases[] = {
      {Physics::DefaultRaycastLayers, {"default", "obstacle"}},
      {Physics::AllLayers, {"default", "obstacle"}},
      {LayerMask::GetMask("Obstacles"), {"obstacle"}},
      {LayerMask::GetMask("Default", "Ignore Raycast"), {"default", "ignored"}},
      {-1, {"default", "ignored", "obstacle"}},
      {0, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const RaycastHit& h : Physics::RaycastAll(Vector3{0, 0, 0}, Vector3{0, 0, 1}, Physics::Infinity, c.mask))
      names.push_back(h.gameObject()->name);
    EXPECT_EQ(names, c.hits) << "mask " << c.mask;
  }
  // The ray covers z from 7.5 to 12.5. The ignored box fills 9.5 to 10.5, the default one is
  // behind the start, and the obstacle begins at 14.5.
  EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 7.5f}, Vector3{0, 0, 1}, 5.0f));  // only the ignored box in reach

  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::LayerToName(8), "Obstacles");
  EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
  LogCapture log;
  // An unknown name adds no bit and logs a message, while the known names still count, so the
  // result is 1 << 8 = 256.
  EXPECT_EQ(LayerMask::GetMask("Obstacles", "Nothing"), 1 << 8);
  EXPECT_TRUE(log.Has("LayerMask: no layer named 'Nothing'"));
  // Renaming layer 2 is refused and its old name stays. Index 40 is outside the 32 layers that a
  // mask can hold. The two calls are expected to log one error each.
  LayerMask::SetLayerName(2, "Mine");
  LayerMask::SetLayerName(40, "Far");
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(Raycast, TriggersAreHitUnlessTheQuerySaysNot) {
  Engine engine;
  MakeCollider<BoxCollider>("coin", {0, 0, 5})->SetIsTrigger(true);
  MakeCollider<BoxCollider>("wall", {0, 0, 10});
  // Returns the name of the nearest hit under the given trigger setting, or "none". The coin
  // stands in front of the wall, so seeing "wall" means the trigger was skipped.
  auto first = [](QueryTriggerInteraction q) {
    RaycastHit hit;
    return Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}, hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                            q)
               ? hit.gameObject()->name
               : std::string("none");
  };
  EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "coin");
  EXPECT_EQ(first(QueryTriggerInteraction::Ignore), "wall");
  // Changes what UseGlobal means from here on. A query that passes Collide states its own choice
  // and still meets the coin.
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "wall");
  EXPECT_EQ(first(QueryTriggerInteraction::Collide), "coin");
}

// What a component does in Update, and whether a ray cast later in the same frame (LateUpdate)
// and in the next frame meets the box.
struct SameFrameCase {
  const char* name;
  // Run a single time, from the probe's Update, with the box that starts beside the ray at x = 5.
  std::function<void(GameObject* box)> inUpdate;
  // The two differ in one case, DestroyedAtFrameEnd, where the box outlives the LateUpdate of the
  // frame that destroyed it.
  bool hitSameFrame, hitNextFrame;
};

// Carries out a change in Update and casts a ray in LateUpdate, so each frame adds one entry to
// hits that shows the world after that frame's change.
class Probe final : public Component {
  TW_COMPONENT(Probe)

 public:
  std::function<void()> inUpdate;
  std::vector<bool> hits;
  void Update() override {
    if (inUpdate) inUpdate();
    // Dropped after its first run. Otherwise the second frame would repeat the change: Created
    // would add another sphere, and DestroyedNow would use a box that no longer exists.
    inUpdate = nullptr;
  }
  void LateUpdate() override { hits.push_back(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}, 20.0f)); }
};

void PrintTo(const SameFrameCase& c, std::ostream* os) { *os << c.name; }

class SameFrame : public ::testing::TestWithParam<SameFrameCase> {};

// Runs one frame to settle the scene, then one with the change and one without, and compares the
// probe's two results with the table.
TEST_P(SameFrame, AQuerySeesWhatChangedEarlierInTheFrame) {
  Engine engine;
  // Off the ray's path at first, except where a case moves it away.
  GameObject* box = MakeCollider<BoxCollider>("box", {5, 0, 10})->gameObject();
  auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
  engine.Frame(0.02);
  // Throws away the result of the settling frame, so that hits[0] belongs to the frame with the
  // change and hits[1] to the one after it.
  probe->hits.clear();
  // Captures by reference, which holds because the callback runs inside the Frame call below,
  // while box is still in scope.
  probe->inUpdate = [&] { GetParam().inUpdate(box); };
  engine.Frame(0.02);
  engine.Frame(0.02);
  // Must stop the test on a mismatch, because the next lines index both entries.
  ASSERT_EQ(probe->hits.size(), 2u);
  EXPECT_EQ(probe->hits[0], GetParam().hitSameFrame);
  EXPECT_EQ(probe->hits[1], GetParam().hitNextFrame);
}

INSTANTIATE_TEST_SUITE_P(Physics, SameFrame,
                         ::testing::Values(SameFrameCase{"Moved",
                                                         [](GameObject* b) {
                                                           b->transform()->SetPosition({0, 0, 10});
                                                         },
                                                         true, true},
                                           SameFrameCase{"ParentMoved",
                                                         [](GameObject* b) {
                                                           // The box is at (5, 0, 10) when it gets its parent
                                                           // at x = 5 and must keep that world position, so its
                                                           // local x becomes 0. Moving the parent to the origin
                                                           // then brings it to (0, 0, 10), on the ray.
                                                           GameObject* p = GameObject::Create("p");
                                                           p->transform()->SetPosition({5, 0, 0});
                                                           b->transform()->SetParent(p->transform());
                                                           p->transform()->SetPosition({0, 0, 0});
                                                         },
                                                         true, true},
                                           SameFrameCase{"Created",
                                                         [](GameObject*) {
                                                           // The original box stays at x = 5, clear of the ray,
                                                           // so a hit can come just from the new sphere.
                                                           MakeCollider<SphereCollider>("new", {0, 0, 12});
                                                         },
                                                         true, true},
                                           SameFrameCase{"Instantiated",
                                                         [](GameObject* b) {
                                                           // Kinematic, so that gravity does not pull the body
                                                           // away while the frames run.
                                                           b->AddComponent<Rigidbody>()->SetIsKinematic(true);
                                                           Instantiate(b, {0, 0, 10}, Quaternion::identity());
                                                         },
                                                         true, true},
                                           SameFrameCase{"Deactivated",
                                                         [](GameObject* b) {
                                                           // Moved into the ray's path first; a miss then
                                                           // proves that deactivating removed the box, and not
                                                           // that it was elsewhere. The disabling and
                                                           // destroying cases below do the same.
                                                           b->transform()->SetPosition({0, 0, 10});
                                                           b->SetActive(false);
                                                         },
                                                         false, false},
                                           SameFrameCase{"ColliderDisabled",
                                                         [](GameObject* b) {
                                                           b->transform()->SetPosition({0, 0, 10});
                                                           b->GetComponent<BoxCollider>()->SetEnabled(false);
                                                         },
                                                         false, false},
                                           SameFrameCase{"DestroyedAtFrameEnd",
                                                         [](GameObject* b) {
                                                           b->transform()->SetPosition({0, 0, 10});
                                                           // Destruction waits for the end of the frame, so the
                                                           // ray in LateUpdate still meets the box and the one
                                                           // in the next frame does not.
                                                           Destroy(b);
                                                         },
                                                         true, false},
                                           SameFrameCase{"DestroyedNow",
                                                         [](GameObject* b) {
                                                           b->transform()->SetPosition({0, 0, 10});
                                                           // Takes effect at once, so even the ray later in
                                                           // this same frame finds nothing.
                                                           DestroyImmediate(b);
                                                         },
                                                         false, false},
                                           SameFrameCase{"Grown",
                                                         [](GameObject* b) {
                                                           // The transform stays at x = 5, but a width of 12
                                                           // makes the box span x from -1 to 11, which now
                                                           // includes the ray at x = 0.
                                                           b->GetComponent<BoxCollider>()->SetSize({12, 1, 1});
                                                         },
                                                         true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, ZeroScaleKeepsAThinShape) {
  Engine engine;
  auto* box = MakeCollider<BoxCollider>("flat", {0, 0, 5});
  // Flattens the height alone. Depth is unchanged, so the ray along z at y = 0 should still meet
  // the front edge at 5 - 0.5 = 4.5.
  box->transform()->SetLocalScale({1, 0, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  Bounds b = box->GetBounds();
  // A zero scale has to leave some thickness, though less than a thousandth of a unit, so that the
  // shape does not degenerate.
  EXPECT_GT(b.Size().y, 0.0f);
  EXPECT_LT(b.Size().y, 1e-3f);
  // Accepts either a miss or a hit within 1.001. The ray starts at y = 1 and the plate lies at y =
  // 0, so a longer distance would mean the shape is in the wrong place.
  EXPECT_FALSE(Physics::Raycast(Vector3{0, 1, 5}, Vector3{0, -1, 0}, hit) && hit.distance > 1.001f);
}

TEST(Raycast, APlacementThatIsNotANumberIsLeftOutUntilPlacedAgain) {
  Engine engine;
  auto* box = MakeCollider<BoxCollider>("lost", {0, 0, 5});
  // A kinematic body is not moved by gravity, which lets the position be compared exactly after
  // the frames below.
  box->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
  LogCapture log;
  box->transform()->SetPosition({NAN, 0, 5});
  // Queried before a frame has run, so the query itself has to leave the collider out.
  EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}));
  engine.Frame(0.02);
  EXPECT_TRUE(
      log.Has("Physics: the placement of 'lost' is not a number; its collider is left out until it is placed again"));
  // A valid position is enough to bring the collider back; it is not added or enabled again.
  box->transform()->SetPosition({0, 0, 5});
  EXPECT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}));
  engine.Frame(0.02);
  // The frame must not write an older pose of the body, such as the one with NaN, back over the
  // new position.
  EXPECT_EQ(box->transform()->Position(), (Vector3{0, 0, 5}));
}

TEST(MeshColliderQueries, TriangleTextureCoordinateAndFrontOnly) {
  Engine engine;
  auto* mc = MakeCollider<MeshCollider>("ground", {0, 0, 0}, FlatQuad(4, 4));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3{1, 5, 0.5f}, Vector3{0, -1, 0}, hit));
  EXPECT_EQ(hit.collider.get(), mc);
  // The quad's diagonal runs where x = z. Triangle 1 has the corner (2, -2) and covers x > z, so
  // (1, 0.5) falls in it, while (-1, 0.5) further down falls in triangle 0.
  EXPECT_EQ(hit.triangleIndex, 1);
  // The quad spans -2 to 2 on both axes, so u = (1 + 2) / 4 = 0.75 and v = (0.5 + 2) / 4 = 0.625.
  EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-5f);
  EXPECT_NEAR(hit.textureCoord.y, 0.625f, 1e-5f);
  EXPECT_TRUE(Near(hit.normal, {0, 1, 0}));
  ASSERT_TRUE(Physics::Raycast(Vector3{-1, 5, 0.5f}, Vector3{0, -1, 0}, hit));
  EXPECT_EQ(hit.triangleIndex, 0);
  // The back of the quad is not seen; under a mirroring scale the seen side follows the mirror.
  EXPECT_FALSE(Physics::Raycast(Vector3{1, -5, 0.5f}, Vector3{0, 1, 0}));
  // Mirroring in x reverses the winding, so the front now faces down and the ray from above
  // misses.
  mc->transform()->SetLocalScale({-1, 1, 1});
  EXPECT_FALSE(Physics::Raycast(Vector3{1, 5, 0.5f}, Vector3{0, -1, 0}));
  ASSERT_TRUE(Physics::Raycast(Vector3{1, -5, 0.5f}, Vector3{0, 1, 0}, hit));
  EXPECT_TRUE(Near(hit.normal, {0, -1, 0}));
  // World x = 1 is local x = -1 under the mirror, which lies in triangle 0 and has u = (-1 + 2) /
  // 4 = 0.25.
  EXPECT_EQ(hit.triangleIndex, 0);
  EXPECT_NEAR(hit.textureCoord.x, 0.25f, 1e-5f);
}

// Both texture coordinate sets at hits on a 4 x 4 quad whose second set is the first turned a
// quarter and halved; the collider sits at (10, 0, 0), turned 90 degrees about y and scaled 2.
TEST(MeshColliderQueries, BothTextureCoordinateSetsAreInterpolatedAtTheHit) {
  Engine engine;
  MeshPtr mesh = FlatQuad(4, 4);
  // Matches the first set through uv2 = (v / 2, (1 - u) / 2). The point with uv (0.75, 0.625) must
  // therefore give (0.3125, 0.125), as in the table below.
  mesh->SetUV2({{0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}});
  auto* mc = MakeCollider<MeshCollider>("ground", {10, 0, 0}, mesh);
  mc->transform()->SetEulerAngles({0, 90, 0});
  mc->transform()->SetLocalScale({2, 1, 2});
  // Here u = x / 4 + 0.5 and v = z / 4 + 0.5, so x = -1.5 gives 0.125 and x = 1.9 gives 0.975.
  // Points with x = z lie on the edge the triangles share, where both give the same coordinates.
  struct Case {
    Vector3 local;  // point on the quad in its own space
    Vector2 uv, uv2;
  } cases[] = {
      {{0, 0, 0}, {0.5f, 0.5f}, {0.25f, 0.25f}},
      {{1, 0, 0.5f}, {0.75f, 0.625f}, {0.3125f, 0.125f}},
      {{-1.5f, 0, -1.5f}, {0.125f, 0.125f}, {0.0625f, 0.4375f}},
      {{1.9f, 0, 1.9f}, {0.975f, 0.975f}, {0.4875f, 0.0125f}},
  };
  for (const Case& c : cases) {
    // The turn about y and the scale keep the quad flat at y = 0, so a vertical ray from 5 above
    // the transformed point lands exactly on it.
    Vector3 world = mc->transform()->TransformPoint(c.local);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world + Vector3{0, 5, 0}, Vector3{0, -1, 0}, hit)) << c.local.x << "," << c.local.z;
    EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f) << c.local.x << "," << c.local.z;
    EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f) << c.local.x << "," << c.local.z;
    EXPECT_NEAR(hit.textureCoord2.x, c.uv2.x, 1e-4f) << c.local.x << "," << c.local.z;
    EXPECT_NEAR(hit.textureCoord2.y, c.uv2.y, 1e-4f) << c.local.x << "," << c.local.z;
  }
  // A mesh without a second set gives zero there; a box gives zero in both.
  mc->SetSharedMesh(FlatQuad(4, 4));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3{10, 5, 0}, Vector3{0, -1, 0}, hit));
  EXPECT_NEAR(hit.textureCoord.x, 0.5f, 1e-4f);
  EXPECT_EQ(hit.textureCoord2, (Vector2{0, 0}));
  MakeCollider<BoxCollider>("box", {0, 0, 20});
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 5, 20}, Vector3{0, -1, 0}, hit));
  // The same hit variable still held 0.5 from the quad, so a box hit has to reset the coordinates,
  // not just leave them alone.
  EXPECT_EQ(hit.textureCoord, (Vector2{0, 0}));
  EXPECT_EQ(hit.textureCoord2, (Vector2{0, 0}));
}

TEST(MeshColliderQueries, RebuiltOnlyWhenGivenTheMeshAgain) {
  Engine engine;
  MeshPtr mesh = FlatQuad(4, 4);
  auto* mc = MakeCollider<MeshCollider>("surface", {0, 0, 0}, mesh);
  // Gives the distance down to the first surface, or -1 for a miss, so the checks for a value
  // below 0 mean that nothing was hit.
  auto depthBelow = [](Vector3 from) {
    RaycastHit hit;
    return Physics::Raycast(from, Vector3{0, -1, 0}, hit) ? hit.distance : -1.0f;
  };
  EXPECT_NEAR(depthBelow({0.5f, 5, 0}), 5.0f, 1e-5f);

  // Same triangles, lifted vertices: the collider keeps its shape until handed the mesh.
  std::vector<Vector3> v = mesh->Vertices();
  for (Vector3& p : v) p.y += 1;
  mesh->SetVertices(v);
  EXPECT_NEAR(depthBelow({0.5f, 5, 0}), 5.0f, 1e-5f);
  // The pointer is the one the collider already has. The setter must rebuild even so: a shortcut
  // for an unchanged pointer would keep the old shape.
  mc->SetSharedMesh(mesh);
  EXPECT_EQ(mc->SharedMesh(), mesh);
  // The surface rose from y = 0 to y = 1, so the ray from y = 5 now travels 4.
  EXPECT_NEAR(depthBelow({0.5f, 5, 0}), 4.0f, 1e-5f);
  EXPECT_NEAR(mc->GetBounds().Min().y, 1.0f, 1e-5f);

  // New triangles: only one half of the quad is left.
  mesh->SetTriangles({0, 1, 2});
  mc->SetSharedMesh(mesh);
  // The remaining triangle covers x < z. The point (1, -1) is over the removed half, and (-1, 1)
  // is over the half that stays.
  EXPECT_LT(depthBelow({1, 5, -1}), 0.0f);
  EXPECT_NEAR(depthBelow({-1, 5, 1}), 4.0f, 1e-5f);

  // No mesh, or an empty one: nothing to hit, nothing breaks.
  mc->SetSharedMesh(nullptr);
  EXPECT_LT(depthBelow({-1, 5, 1}), 0.0f);
  mc->SetSharedMesh(std::make_shared<Mesh>("empty"));
  EXPECT_LT(depthBelow({-1, 5, 1}), 0.0f);
  // Without a shape the bounds collapse to zero size and do not keep the extent of the previous
  // mesh.
  EXPECT_EQ(mc->GetBounds().Size(), Vector3::zero());
}

// Bullet's tree numbers a mesh's triangles in 21 bits; a larger mesh (a very long merged road)
// crashed inside its queries. It is refused with a message, and queries go on without it.
TEST(MeshColliderQueries, AMeshBeyondWhatTheTreeHoldsIsRefused) {
  Engine engine;
  auto mesh = std::make_shared<Mesh>("road");
  mesh->SetVertices({{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}});
  // One triangle over the limit: 2097152 + 1 = 2097153 triangles, or 6291459 indices.
  std::vector<uint32_t> tris((MeshCollider::kMaxTriangles + 1) * 3);
  // Repeats the indices 0, 1, 2, so the mesh passes the limit with just three vertices.
  for (size_t k = 0; k < tris.size(); ++k) tris[k] = static_cast<uint32_t>(k % 3);
  mesh->SetTriangles(std::move(tris));
  LogCapture log;
  MakeCollider<MeshCollider>("road", {0, 0, 0}, mesh);
  // The point (-1, 1) lies inside the repeated triangle, so this ray would hit if a shape had been
  // built; the miss shows there is none.
  EXPECT_FALSE(Physics::Raycast(Vector3{-1, 5, 1}, Vector3{0, -1, 0}));
  EXPECT_TRUE(
      log.Has("MeshCollider: mesh 'road' has 2097153 triangles, more than a collider holds (2097152); "
              "no shape built"));
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// A sync after a move visits only what moved: every kind of move must still reach the query
// that follows it, without a physics step in between.
TEST(RayAfterMove, SeesEveryMovedColliderAtItsNewPlace) {
  Engine engine;
  auto* box = test::MakeCollider<BoxCollider>("box", {0, 0, 0}, Vector3{1, 1, 1});
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({-20, 0, 0});
  auto* child = GameObject::Create("child", parent->transform())->AddComponent<SphereCollider>(0.5f);
  auto* still = test::MakeCollider<BoxCollider>("still", {0, 0, 20}, Vector3{1, 1, 1});
  // Looks straight down from 5 above p with a reach of 10 and returns the collider met first, or
  // null. Objects at y = 0 are well within reach.
  auto hitAt = [](Vector3 p) {
    RaycastHit hit;
    return Physics::Raycast(p + Vector3{0, 5, 0}, {0, -1, 0}, hit, 10.0f) ? hit.collider.get() : nullptr;
  };
  ASSERT_EQ(hitAt({0, 0, 0}), box);
  ASSERT_EQ(hitAt({0, 0, 0.1f}), box);

  // Moves the box to x = 3, 6 and 9. It is 1 wide, so the place it left, 3 units back, must be
  // empty; a stale entry there would be returned by the second check.
  for (int step = 1; step <= 3; ++step) {  // moved again after each query
    const float x = 3.0f * static_cast<float>(step);
    box->transform()->SetPosition({x, 0, 0});
    EXPECT_EQ(hitAt({x, 0, 0}), box) << step;
    EXPECT_EQ(hitAt({x - 3, 0, 0}), nullptr) << step;
  }
  // A parent's move carries its child's collider, even when the child was moved first.
  child->transform()->SetLocalPosition({0, 0, 1});
  // The child is now at local (0, 0, 1) and the parent at x = -5, so the sphere belongs at (-5, 0,
  // 1). Two pending changes have to combine into that one place.
  parent->transform()->SetPosition({-5, 0, 0});
  EXPECT_EQ(hitAt({-5, 0, 1}), child);
  parent->transform()->SetPosition({-8, 0, 0});
  EXPECT_EQ(hitAt({-8, 0, 1}), child);
  EXPECT_EQ(hitAt({-5, 0, 1}), nullptr);
  // This box has not been moved so far, and updating the others must leave it where it was.
  EXPECT_EQ(hitAt({0, 0, 20}), still);
  // A collider removed while its move waits, and one added to a moved object.
  box->transform()->SetPosition({30, 0, 0});
  // The move to x = 30 has not been seen by a query yet. The next one has to drop it along with
  // the collider and not follow a reference to a destroyed object.
  DestroyImmediate(box->gameObject());
  EXPECT_EQ(hitAt({30, 0, 0}), nullptr);
  still->transform()->SetPosition({40, 0, 0});
  // Added after the move and before a query, so it has to start from the new position: centre z =
  // 3 puts it at (40, 0, 3). The sphere begins at z = 2.5 and the box ends at 0.5, so each ray
  // meets one of them.
  auto* second = still->gameObject()->AddComponent<SphereCollider>(0.5f, Vector3{0, 0, 3});
  EXPECT_EQ(hitAt({40, 0, 0}), still);
  EXPECT_EQ(hitAt({40, 0, 3}), second);
  // A single move of the object has to carry both of its colliders.
  still->transform()->SetPosition({50, 0, 0});
  EXPECT_EQ(hitAt({50, 0, 0}), still);
  EXPECT_EQ(hitAt({50, 0, 3}), second);
}

TEST(LayerMaskOfLayer, AnUnknownLayerSelectsNothing) {
  EXPECT_EQ(LayerMask::MaskOfLayer(-1), 0) << "-1 as a mask would be every layer";
  EXPECT_EQ(LayerMask::MaskOfLayer(LayerMask::NameToLayer("no such layer")), 0);
  // Valid layers are 0 to 31. Shifting a 32-bit 1 by 32 is undefined in C++, so this index needs a
  // check of its own.
  EXPECT_EQ(LayerMask::MaskOfLayer(32), 0);
  EXPECT_EQ(LayerMask::MaskOfLayer(0), 1);
  // The 32 here is the mask 1 << 5, not a layer number.
  EXPECT_EQ(LayerMask::MaskOfLayer(5), 32);
}

}  // namespace
}  // namespace tw
