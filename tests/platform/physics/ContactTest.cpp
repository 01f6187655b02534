#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace tw {
namespace {

using test::ContactLog;
using test::MakeCollider;

constexpr float kStep = 0.02f;

void Steps(Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.Frame(kStep);
}

using Lines = std::vector<std::string>;

TEST(Contacts, CollisionEnterStayExitOnBothSides) {
  // Both orders of making the two objects, since a contact's sides come in either order.
  for (bool groundFirst : {true, false}) {
    SCOPED_TRACE(groundFirst ? "ground made first" : "ball made first");
    Engine engine;
    SphereCollider* ball = nullptr;
    BoxCollider* ground = nullptr;
    auto makeBall = [&] { ball = MakeCollider<SphereCollider>("ball", {0, 0.6f, 0}, 0.5f); };
    auto makeGround = [&] { ground = MakeCollider<BoxCollider>("ground", {0, -0.5f, 0}, Vector3{20, 1, 20}); };
    if (groundFirst) {
      makeGround();
      makeBall();
    } else {
      makeBall();
      makeGround();
    }
    auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    auto* body = ball->gameObject()->AddComponent<Rigidbody>();

    Steps(engine, 30);
    EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.02f);  // resting on the ground
    ASSERT_FALSE(ballLog->collisions.empty());
    const Collision& first = ballLog->collisions.front();
    EXPECT_EQ(first.collider.get(), ground);
    EXPECT_EQ(first.rigidbody.get(), nullptr);
    EXPECT_EQ(first.transform(), ground->transform());
    ASSERT_GE(first.contactCount(), 1);
    EXPECT_NEAR(first.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground toward the ball
    EXPECT_NEAR(first.GetContact(0).point.y, 0.0f, 0.02f);
    EXPECT_EQ(first.GetContact(0).thisCollider.get(), ball);
    EXPECT_EQ(first.GetContact(0).otherCollider.get(), ground);
    EXPECT_GT(first.relativeVelocity.y, 0.5f);  // the ground comes up at the falling ball
    ASSERT_FALSE(groundLog->collisions.empty());
    const Collision& seen = groundLog->collisions.front();
    EXPECT_EQ(seen.collider.get(), ball);
    EXPECT_EQ(seen.rigidbody.get(), body);
    EXPECT_NEAR(seen.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_LT(seen.relativeVelocity.y, -0.5f);

    ball->transform()->SetPosition({0, 5, 0});
    Steps(engine, 2);
    EXPECT_EQ(ballLog->Folded(), (Lines{"CollisionEnter:ground", "CollisionStay:ground", "CollisionExit:ground"}));
    EXPECT_EQ(groundLog->Folded(), (Lines{"CollisionEnter:ball", "CollisionStay:ball", "CollisionExit:ball"}));
    EXPECT_TRUE(ballLog->collisions.back().contacts.empty());
  }
}

TEST(Contacts, TriggerEnterStayExitAsABodyPassesThrough) {
  Engine engine;
  auto* gate = MakeCollider<BoxCollider>("gate", {0, 0, 5}, Vector3{4, 4, 1});
  gate->SetIsTrigger(true);
  auto* gateLog = gate->gameObject()->AddComponent<ContactLog>();
  // The runner: a kinematic body with its sphere on a child, moved by its transform.
  GameObject* runner = GameObject::Create("runner");
  runner->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* shell = GameObject::Create("shell", runner->transform());
  shell->AddComponent<SphereCollider>(0.5f);
  auto* runnerLog = runner->AddComponent<ContactLog>();
  auto* shellLog = shell->AddComponent<ContactLog>();
  // A standing collider in the gate reports nothing: neither side has a body.
  MakeCollider<SphereCollider>("post", {1.5f, 0, 5}, 0.2f);

  for (int i = 0; i < 50; ++i) {
    runner->transform()->Translate({0, 0, 0.2f});
    Steps(engine, 1);
  }
  EXPECT_EQ(gateLog->Folded(), (Lines{"TriggerEnter:shell", "TriggerStay:shell", "TriggerExit:shell"}));
  EXPECT_EQ(shellLog->Folded(), (Lines{"TriggerEnter:gate", "TriggerStay:gate", "TriggerExit:gate"}));
  // The body's own object hears about its colliders' contacts too.
  EXPECT_EQ(runnerLog->Folded(), shellLog->Folded());
}

TEST(Contacts, OnlyPairsWithAMovingBodyCollide) {
  Engine engine;
  auto* ground = MakeCollider<BoxCollider>("ground", {0, -0.5f, 0}, Vector3{20, 1, 20});
  auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
  auto* rider = MakeCollider<BoxCollider>("rider", {0, 0.4f, 0});  // sunk into the ground
  rider->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
  MakeCollider<BoxCollider>("rock", {3, 0.4f, 0});  // no body at all
  Steps(engine, 5);
  EXPECT_TRUE(groundLog->lines.empty());
  EXPECT_EQ(rider->transform()->Position(), (Vector3{0, 0.4f, 0}));
}

// Callbacks come inside the physics step, and a callback may destroy what it touched.
class Breaker final : public Component {
  TW_COMPONENT(Breaker)

 public:
  int calls = 0;
  bool inFixedStep = false;
  void OnCollisionEnter(const Collision& c) override {
    ++calls;
    inFixedStep = Time::InFixedStep();
    DestroyImmediate(c.gameObject());
  }
};

TEST(Contacts, DeliveredInTheStepAndSafeToDestroyFrom) {
  Engine engine;
  MakeCollider<BoxCollider>("ground", {0, -0.5f, 0}, Vector3{20, 1, 20});
  auto* ball = MakeCollider<SphereCollider>("ball", {0, 0.55f, 0}, 0.5f);
  ball->gameObject()->AddComponent<Rigidbody>();
  auto* breaker = ball->gameObject()->AddComponent<Breaker>();
  auto* log = ball->gameObject()->AddComponent<ContactLog>();
  Steps(engine, 40);
  EXPECT_EQ(breaker->calls, 1);
  EXPECT_TRUE(breaker->inFixedStep);
  EXPECT_EQ(GameObject::Find("ground"), nullptr);
  // The ground left mid-contact: no exit, and the ball falls on.
  for (const auto& l : log->lines) EXPECT_EQ(l.find("Exit"), std::string::npos) << l;
  EXPECT_LT(ball->transform()->Position().y, 0.0f);
}

}  // namespace
}  // namespace tw
