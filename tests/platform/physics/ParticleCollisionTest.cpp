// Particles that collide with the physics world and report it to both sides.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/render/ParticleSystem.h"

namespace tw::test {
namespace {

/// Records the particle collision messages an object receives, as "other" names.
class ParticleLog final : public Component {
  TW_COMPONENT(ParticleLog)
 public:
  std::vector<std::string> from;
  void OnParticleCollision(GameObject* other) override { from.push_back(other ? other->name : "?"); }
};

struct ParticleCollisionTest : testing::Test {
  Engine engine;
  // Drops start at rest and in one place: the box shape has zero size and the start speed is 0, so
  // gravity alone moves them. They therefore fall together and land in the same step.
  ParticleSystem* MakeRain(Vector3 at, int drops) {
    GameObject* go = GameObject::Create("rain");
    go->transform()->SetPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->shapeType = ParticleSystemShapeType::Box;
    ps->shapeBoxSize = {0, 0, 0};
    ps->startSpeed = 0.0f;
    // Ten seconds outlast the longest run here, 100 steps of 1/30 s or about 3.3 s, so a drop
    // cannot vanish by age before it lands.
    ps->startLifetime = 10.0f;
    ps->gravityModifier = 1.0f;
    ps->collisionEnabled = true;
    ps->sendCollisionMessages = true;
    ps->Emit(drops);
    return ps;
  }
};

TEST_F(ParticleCollisionTest, DropsThatMeetAColliderReportPointNormalAndObjectToBothSides) {
  // The box is 1 high and centred at y = -0.5, so its top face lies at -0.5 + 0.5 = 0, the height
  // expected of the hit points below.
  auto* floor = MakeCollider<BoxCollider>("floor", {0, -0.5f, 0}, Vector3{10, 1, 10});
  auto* floorLog = floor->gameObject()->AddComponent<ParticleLog>();
  ParticleSystem* rain = MakeRain({0, 1, 0}, 3);
  auto* rainLog = rain->gameObject()->AddComponent<ParticleLog>();
  rain->collisionLifetimeLoss = 1.0f;

  std::vector<ParticleCollisionEvent> events;
  int steps = 0;
  // Stops at the first step that reports a landing. The step limit turns a drop that never
  // collides into a failed assertion instead of an endless loop.
  while (rain->CollisionEvents().empty() && steps < 100) {
    rain->Simulate(1.0f / 30);
    ++steps;
  }
  ASSERT_LT(steps, 100) << "the drops never reached the floor";
  EXPECT_EQ(rain->GetCollisionEvents(floor->gameObject(), events), 3) << "every drop, in one step";
  for (const ParticleCollisionEvent& e : events) {
    EXPECT_NEAR(e.intersection.y, 0.0f, 1e-3f);
    EXPECT_NEAR(e.normal.y, 1.0f, 1e-4f);
    EXPECT_LT(e.velocity.y, 0.0f) << "the velocity as it arrived";
    EXPECT_EQ(e.colliderComponent.get(), floor);
  }
  EXPECT_EQ(floorLog->from, std::vector<std::string>{"rain"}) << "one message per object per step";
  EXPECT_EQ(rainLog->from, std::vector<std::string>{"floor"});
  EXPECT_EQ(rain->GetCollisionEvents(rain->gameObject(), events), 0) << "nothing with an object not met";
  EXPECT_EQ(rain->particleCount(), 0) << "a full lifetime loss ends the drops where they land";
}

TEST_F(ParticleCollisionTest, BounceLayersAndSwitches) {
  auto* floor = MakeCollider<BoxCollider>("floor", {0, -0.5f, 0}, Vector3{10, 1, 10});
  floor->gameObject()->layer = 5;
  struct Case {
    const char* what;
    int layers;
    bool collide, messages;
    // Read as flags: the checks below ask just whether each is above zero, because the number of
    // landings depends on the bounces.
    int events, messagesSeen;
  } cases[] = {
      {"collides and reports", ~0, true, true, 1, 1},
      {"other layers only", ~(1 << 5), true, true, 0, 0},
      {"collisions off", ~0, false, true, 0, 0},
      {"messages off", ~0, true, false, 1, 0},
  };
  auto* log = floor->gameObject()->AddComponent<ParticleLog>();
  for (const Case& c : cases) {
    // The floor and its log are shared by the cases, so what the last case recorded must go first.
    log->from.clear();
    ParticleSystem* rain = MakeRain({0, 1, 0}, 1);
    rain->collisionLayers = c.layers;
    rain->collisionEnabled = c.collide;
    rain->sendCollisionMessages = c.messages;
    rain->collisionBounce = 0.5f;
    int events = 0;
    float lowest = 10;
    // Thirty steps make one second. At about 9.8 units/s² a free drop falls some 4.9 units in that
    // time, from y = 1 to well below the floor's underside at -1.
    for (int i = 0; i < 30; ++i) {
      rain->Simulate(1.0f / 30);
      // Summed after each step, so the total can match the message count below only if the list
      // holds the landings of the latest step alone.
      events += static_cast<int>(rain->CollisionEvents().size());
      if (rain->particleCount() > 0) lowest = std::min(lowest, rain->Particles()[0].position.y);
    }
    // A bouncing drop may land more than once: one message for each landing.
    EXPECT_EQ(events > 0, c.events > 0) << c.what;
    EXPECT_EQ(static_cast<int>(log->from.size()), c.messagesSeen > 0 ? events : 0) << c.what;
    if (c.events > 0)
      EXPECT_GE(lowest, 0.0f) << c.what << ": the drop bounced instead of passing through";
    else
      EXPECT_LT(lowest, -0.5f) << c.what << ": the drop fell through";
    DestroyImmediate(rain->gameObject());
  }
}

}  // namespace
}  // namespace tw::test
