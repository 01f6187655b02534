#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/base/Log.h"
#include "platform/math/MathTestSupport.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace tw {
namespace {

using test::MakeCollider;
using test::Near;

constexpr float kStep = 0.02f;

void Steps(Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.Frame(kStep);
}

TEST(Rigidbody, DynamicFallsAndWritesItsPoseBackKinematicStays) {
  Engine engine;
  auto* ball = MakeCollider<SphereCollider>("ball", {0, 10, 0}, 0.5f);
  auto* body = ball->gameObject()->AddComponent<Rigidbody>();
  auto* post = MakeCollider<BoxCollider>("post", {3, 10, 0});
  auto* kinematic = post->gameObject()->AddComponent<Rigidbody>();
  kinematic->SetIsKinematic(true);
  EXPECT_EQ(ball->AttachedRigidbody(), body);
  EXPECT_EQ(PhysicsWorld::Of(engine).BodyCount(), 2);

  Steps(engine, 25);
  float t = 25 * kStep;
  // Semi-implicit Euler: v = g t, y drops by g dt^2 n(n+1)/2.
  EXPECT_NEAR(body->Velocity().y, -9.81f * t, 1e-3f);
  EXPECT_NEAR(ball->transform()->Position().y, 10 - 9.81f * kStep * kStep * 25 * 26 / 2, 1e-3f);
  EXPECT_EQ(post->transform()->Position(), (Vector3{3, 10, 0}));

  // The collider moved with the body: a ray finds it where the body is now.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 20, 0}, Vector3{0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody(), body);
  EXPECT_NEAR(hit.point.y, ball->transform()->Position().y + 0.5f, 1e-4f);

  // The kinematic body follows its transform, and so does its collider.
  post->transform()->SetPosition({3, 2, 0});
  Steps(engine, 1);
  EXPECT_EQ(post->transform()->Position(), (Vector3{3, 2, 0}));
  ASSERT_TRUE(Physics::Raycast(Vector3{3, 20, 0}, Vector3{0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);

  // Without gravity the body keeps its velocity; switched to kinematic it stops.
  body->SetUseGravity(false);
  Vector3 v = body->Velocity();
  Steps(engine, 3);
  EXPECT_TRUE(Near(body->Velocity(), v, 1e-4f));
  body->SetIsKinematic(true);
  Vector3 p = ball->transform()->Position();
  Steps(engine, 3);
  EXPECT_EQ(ball->transform()->Position(), p);
}

// AddForce in each mode on a body of mass 2 without gravity: the velocity after one step.
TEST(Rigidbody, AddForceModes) {
  struct Case {
    ForceMode mode;
    Vector3 expected;
  };
  const Vector3 f{10, 0, 4};
  const Case cases[] = {
      {ForceMode::Force, f * (kStep / 2)},
      {ForceMode::Acceleration, f * kStep},
      {ForceMode::Impulse, f / 2},
      {ForceMode::VelocityChange, f},
  };
  for (const Case& c : cases) {
    Engine engine;
    GameObject* g = GameObject::Create("cart");
    g->AddComponent<BoxCollider>();
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMass(2);
    rb->SetUseGravity(false);
    rb->AddForce(f, c.mode);
    Steps(engine, 1);
    EXPECT_TRUE(Near(rb->Velocity(), c.expected, 1e-5f));
    // A push acts once: the next step keeps the velocity.
    Steps(engine, 1);
    EXPECT_TRUE(Near(rb->Velocity(), c.expected, 1e-5f));
    EXPECT_TRUE(Near(g->transform()->Position(), c.expected * (2 * kStep), 1e-5f));
  }
}

TEST(Rigidbody, AddedAtRunTimeTakesTheCollidersBelowIt) {
  Engine engine;
  GameObject* pivot = GameObject::Create("pivot");
  GameObject* jump = GameObject::Create("jumpBody", pivot->transform());
  GameObject* shell = GameObject::Create("shell", jump->transform());
  shell->transform()->SetLocalPosition({2, 0, 0});
  auto* sphere = shell->AddComponent<SphereCollider>(0.5f);
  Steps(engine, 1);
  EXPECT_EQ(sphere->AttachedRigidbody(), nullptr);

  // The death push: a kinematic body riding on the moving pivot, made dynamic and pushed.
  auto* rb = jump->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  EXPECT_EQ(sphere->AttachedRigidbody(), rb);
  for (int i = 0; i < 5; ++i) {
    pivot->transform()->Translate({0, 0, 1});
    Steps(engine, 1);
  }
  EXPECT_TRUE(Near(jump->transform()->Position(), {0, 0, 5}, 1e-5f));
  EXPECT_TRUE(Near(shell->transform()->Position(), {2, 0, 5}, 1e-5f));
  rb->SetIsKinematic(false);
  rb->AddForce(Vector3{0, 0, 1} * 0.16f * 1000);
  Steps(engine, 1);
  EXPECT_NEAR(rb->Velocity().z, 160 * kStep, 1e-3f);
  EXPECT_GT(jump->transform()->Position().z, 5.0f);
  EXPECT_LT(jump->transform()->Position().y, 0.0f);
  // The shell's collider went with the body.
  RaycastHit hit;
  Vector3 s = shell->transform()->Position();
  ASSERT_TRUE(Physics::Raycast(s + Vector3{0, 5, 0}, Vector3{0, -1, 0}, hit));
  EXPECT_EQ(hit.collider.get(), sphere);
  EXPECT_NEAR(hit.point.y, s.y + 0.5f, 1e-4f);

  // Removed again, its collider stands alone where it is.
  Destroy(rb);
  Steps(engine, 1);
  EXPECT_EQ(sphere->AttachedRigidbody(), nullptr);
  Vector3 here = shell->transform()->Position();
  Steps(engine, 3);
  EXPECT_EQ(shell->transform()->Position(), here);
}

TEST(Rigidbody, WritesBackUnderARotatedScaledParent) {
  Engine engine;
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({10, 5, -3});
  parent->transform()->SetEulerAngles({0, 90, 30});
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("child", parent->transform());
  child->transform()->SetLocalPosition({1, 0, 0});
  child->AddComponent<BoxCollider>();
  auto* rb = child->AddComponent<Rigidbody>();
  Vector3 start = child->transform()->Position();
  Steps(engine, 10);
  Vector3 now = child->transform()->Position();
  EXPECT_NEAR(now.x, start.x, 1e-4f);
  EXPECT_NEAR(now.z, start.z, 1e-4f);
  EXPECT_NEAR(now.y, start.y - 9.81f * kStep * kStep * 55, 1e-3f);
  EXPECT_NEAR(rb->Velocity().y, -9.81f * 10 * kStep, 1e-3f);
  // The parent moved by game code: the body goes with it and keeps falling from there.
  parent->transform()->Translate({0, 0, 4}, Space::World);
  Steps(engine, 1);
  EXPECT_NEAR(child->transform()->Position().z, start.z + 4, 1e-4f);
}

TEST(Rigidbody, GravityIsAWorldSetting) {
  Engine engine;
  Physics::SetGravity({0, 0, 5});
  EXPECT_EQ(Physics::Gravity(), (Vector3{0, 0, 5}));
  auto* rb = GameObject::Create("leaf")->AddComponent<Rigidbody>();
  Steps(engine, 10);
  EXPECT_TRUE(Near(rb->Velocity(), {0, 0, 5 * 10 * kStep}, 1e-4f));
  Physics::SetGravity({0, 0, 0});
  Steps(engine, 5);
  EXPECT_TRUE(Near(rb->Velocity(), {0, 0, 5 * 10 * kStep}, 1e-4f));
}

TEST(Rigidbody, DragAndBadSettings) {
  Engine engine;
  GameObject* g = GameObject::Create("puck");
  auto* rb = g->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetDrag(5);
  rb->SetVelocity({10, 0, 0});
  Steps(engine, 2);
  EXPECT_NEAR(rb->Velocity().x, 10 * 0.9f * 0.9f, 1e-4f);

  LogCapture log;
  rb->SetMass(0);
  rb->SetMass(-1);
  rb->AddForce({NAN, 0, 0});
  EXPECT_EQ(rb->Mass(), 1.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  Steps(engine, 1);
  EXPECT_TRUE(std::isfinite(g->transform()->Position().x));
}

}  // namespace
}  // namespace tw
