#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Transform.h"

namespace tw {
namespace {

using test::ContactLog;
using test::FlatQuad;
using test::MakeCollider;

// A level's road: pieces one after another along z, each with a pickup box and a post on it.
void MakeRoad(int pieces, float fromZ) {
  for (int i = 0; i < pieces; ++i) {
    const float z = fromZ + 10.0f * static_cast<float>(i);
    MakeCollider<MeshCollider>("piece", {0, 0, z}, FlatQuad(6, 10));
    MakeCollider<BoxCollider>("pickup", {1, 0.5f, z}, Vector3{0.5f, 0.5f, 0.5f})->SetIsTrigger(true);
    MakeCollider<SphereCollider>("post", {-2, 0.5f, z + 3}, 0.3f);
  }
}

TEST(Broadphase, ALevelMadeInRoadOrderKeepsItsTreeShallow) {
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  // Two batches, as a level built and then another piece of road added to it.
  for (const auto& [pieces, fromZ] : {std::pair{300, 0.0f}, std::pair{100, 3000.0f}}) {
    MakeRoad(pieces, fromZ);
    world.Sync();
    const int colliders = world.ColliderCount();
    const int shallow = 2 * std::bit_width(static_cast<unsigned>(colliders)) + 4;
    EXPECT_LE(world.BroadphaseDepth(), shallow) << colliders << " colliders, newly in";
    // A few steps later Bullet has moved them to its tree of fixed objects.
    for (int i = 0; i < 4; ++i) engine.Frame(0.02);
    EXPECT_LE(world.BroadphaseDepth(), shallow) << colliders << " colliders, fixed";
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3{-2, 5, 2503}, Vector3::down(), hit));
  EXPECT_EQ(hit.gameObject()->name, "post");
  EXPECT_NEAR(hit.point.z, 2503.0f, 0.31f);
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 5, 3404}, Vector3::down(), hit));
  EXPECT_EQ(hit.gameObject()->name, "piece");
}

// Colliders made one after another at one place, hit at exactly the same distance, among other
// colliders that give Bullet's tree a shape of its own. One made early is switched off and on
// again, so that it is the last to come back into the broadphase.
struct TieScene {
  std::vector<Collider*> same;  // in the order they were made
  explicit TieScene(int n) {
    MakeRoad(40, -200.0f);
    for (int i = 0; i < n; ++i)
      same.push_back(MakeCollider<BoxCollider>("same" + std::to_string(i), {0, 2, 0}, Vector3{2, 2, 2}));
    MakeRoad(40, 200.0f);
    Physics::SyncTransforms();
    same[1]->SetEnabled(false);
    Physics::SyncTransforms();
    same[1]->SetEnabled(true);
  }
  std::vector<std::string> NewestFirst() const {
    std::vector<std::string> names;
    for (auto it = same.rbegin(); it != same.rend(); ++it) names.push_back((*it)->gameObject()->name);
    return names;
  }
};

template <class List>
std::vector<std::string> Names(const List& hits) {
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.gameObject()->name);
  return names;
}

TEST(QueryTies, TheCollidersMadeLastComeFirstAtAnEqualDistance) {
  Engine engine;
  const TieScene scene(8);
  const std::vector<std::string> newestFirst = scene.NewestFirst();
  const std::string newest = newestFirst.front();
  const Ray down({0, 10, 0}, {0, -1, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(down, hit));
  EXPECT_EQ(hit.gameObject()->name, newest);
  EXPECT_EQ(hit.distance, 7.0f);
  ASSERT_TRUE(Physics::SphereCast(down, 0.5f, hit));
  EXPECT_EQ(hit.gameObject()->name, newest);

  std::vector<RaycastHit> all = Physics::RaycastAll(down);
  all.resize(scene.same.size());  // then the road below
  EXPECT_EQ(Names(all), newestFirst);
  RaycastHit buffer[3];
  ASSERT_EQ(Physics::RaycastNonAlloc(down, buffer), 3);
  EXPECT_EQ(Names(buffer), std::vector<std::string>(newestFirst.begin(), newestFirst.begin() + 3));
  // Started inside all of them: their start overlaps, each at distance 0.
  all = Physics::SphereCastAll(Ray({0, 2, 0}, {0, -1, 0}), 0.5f, 0.5f);
  EXPECT_EQ(Names(all), newestFirst);

  std::vector<std::string> overlapped;
  for (Collider* c : Physics::OverlapSphere({0, 2, 0}, 0.5f)) overlapped.push_back(c->gameObject()->name);
  EXPECT_EQ(overlapped, newestFirst);
}

TEST(Contacts, PairsThatPartInOneStepExitInTheOrderTheirCollidersWereMade) {
  Engine engine;
  // A kinematic runner among gates that overlap it, then moved off them all at once.
  GameObject* runner = GameObject::Create("runner");
  runner->AddComponent<Rigidbody>()->SetIsKinematic(true);
  runner->AddComponent<SphereCollider>(1.0f);
  auto* log = runner->AddComponent<ContactLog>();
  // Gates made where others were freed just before, so that where they lie in memory does not
  // follow the order they were made in.
  std::vector<GameObject*> spare;
  for (int i = 0; i < 12; ++i) spare.push_back(GameObject::Create("spare"));
  for (int i = 0; i < 12; i += 2) spare[static_cast<size_t>(i)]->AddComponent<BoxCollider>();
  for (int i = 0; i < 12; i += 2) DestroyImmediate(spare[static_cast<size_t>(i)]);
  std::vector<std::string> made;
  for (int i = 0; i < 6; ++i) {
    made.push_back("gate" + std::to_string(i));
    MakeCollider<BoxCollider>(made.back(), {0.3f * static_cast<float>(i - 3), 0, 0}, Vector3{1, 1, 1})
        ->SetIsTrigger(true);
  }
  engine.Frame(0.02);
  runner->transform()->SetPosition({0, 50, 0});
  log->lines.clear();
  engine.Frame(0.02);
  std::vector<std::string> exits;
  for (const std::string& name : made) exits.push_back("TriggerExit:" + name);
  EXPECT_EQ(log->lines, exits);
}

}  // namespace
}  // namespace tw
