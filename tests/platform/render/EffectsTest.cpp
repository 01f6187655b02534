/*
 * Runs trails and particle systems frame by frame and checks how many points or particles are
 * alive, where they are and what mesh they give a camera. The fixture's Step advances the Engine
 * by thirtieths of a second, so frame counts in the tests stand for times: 30 frames are one
 * second. Settings are changed on the live component between steps, and the meshes are built on
 * request from its current state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/GameObject.h"

namespace tw {
namespace {

class EffectsTest : public ::testing::Test {
 protected:
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 30);
  }
  Engine engine;
};

TEST_F(EffectsTest, TrailAddsPointsAfterTheMinimumDistanceAndDropsOldOnes) {
  GameObject* go = GameObject::Create("trail");
  auto* t = go->AddComponent<TrailRenderer>();
  // Half a second is 15 frames, so the Step(20) calls below outlast it.
  t->time = 0.5f;
  t->minVertexDistance = 0.5f;
  Step();
  EXPECT_EQ(t->positionCount(), 1);
  go->transform()->SetPosition({0.2f, 0, 0});
  Step();
  EXPECT_EQ(t->positionCount(), 1) << "closer than the minimum distance";
  // The distance is measured from the last point kept, at 0, not from the last frame's position:
  // 0.6 - 0.2 would be too short.
  go->transform()->SetPosition({0.6f, 0, 0});
  Step();
  EXPECT_EQ(t->positionCount(), 2);
  EXPECT_EQ(t->GetPosition(1), Vector3(0.6f, 0, 0));
  Step(20);  // more than `time` later, standing still
  EXPECT_EQ(t->positionCount(), 1) << "only the newest point, added when the old ones had gone";

  t->emitting = false;
  Step(20);
  EXPECT_EQ(t->positionCount(), 0) << "not emitting: points age out and none are added";
  t->emitting = true;
  // Emission starts again with a point where the object stands; the move to x = 3 then adds the
  // second.
  Step();
  go->transform()->SetPosition({3, 0, 0});
  Step();
  EXPECT_EQ(t->positionCount(), 2);
  t->Clear();
  EXPECT_EQ(t->positionCount(), 0);
  t->time = 0;
  // The move is far beyond minVertexDistance, so only the zero time can explain the empty trail.
  go->transform()->SetPosition({9, 0, 0});
  Step();
  EXPECT_EQ(t->positionCount(), 0) << "a trail time of 0 keeps nothing";
}

TEST_F(EffectsTest, TrailRibbonFacesTheCameraWithWidthOverItsLength) {
  GameObject* cam = GameObject::Create("cam");
  auto* c = cam->AddComponent<Camera>();
  cam->transform()->SetPosition({0, 10, 0});
  cam->transform()->SetRotation(Quaternion::Euler(90, 0, 0));  // looking straight down
  GameObject* go = GameObject::Create("trail");
  auto* t = go->AddComponent<TrailRenderer>();
  t->startWidth = 1.0f;
  t->endWidth = 0.0f;
  t->minVertexDistance = 0.01f;
  for (int i = 0; i <= 4; ++i) {
    go->transform()->SetPosition({0, 0, static_cast<float>(i)});
    Step();
  }
  Matrix4x4 m;
  auto mesh = t->MeshForCamera(*c, m);
  ASSERT_TRUE(mesh);
  // Five points with two vertices each, ordered from tail to head: 0 and 1 are the oldest point, 4
  // and 5 the middle one, 8 and 9 the newest.
  ASSERT_EQ(mesh->VertexCount(), 10);
  const auto& v = mesh->Vertices();
  // Seen from above the ribbon lies flat: its sides spread along x, its height stays 0.
  for (const Vector3& p : v) EXPECT_NEAR(p.y, 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(v[9].x - v[8].x), 1.0f, 1e-4f) << "full width at the head";
  EXPECT_NEAR(std::fabs(v[1].x - v[0].x), 0.0f, 1e-4f) << "no width at the tail";
  EXPECT_NEAR(std::fabs(v[5].x - v[4].x), 0.5f, 1e-4f) << "half way, half the width";
  t->widthMultiplier = 0.5f;
  // The curve takes the place of startWidth and endWidth: the tail, 0 wide before, becomes 0.5 * 2
  // = 1.
  t->widthCurve = [](float) { return 2.0f; };
  // Widths are read when the mesh is built, so no step is needed. The vertices are fetched anew
  // because v refers to the earlier mesh.
  mesh = t->MeshForCamera(*c, m);
  EXPECT_NEAR(std::fabs(mesh->Vertices()[1].x - mesh->Vertices()[0].x), 1.0f, 1e-4f) << "multiplier times curve";
}

// Makes a one-shot system whose particles all come from a single burst at time 0. It does not
// start by itself; the caller must call Play().
ParticleSystem* MakeBurst(uint32_t seed, int count) {
  GameObject* go = GameObject::Create("fx");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->useFixedSeed = true;
  ps->randomSeed = seed;
  ps->loop = false;
  ps->duration = 1;
  ps->rateOverTime = 0;
  ps->bursts = {{0, count}};
  ps->startLifetime = 0.5f;
  ps->startSpeed = MinMaxFloat(1, 3);
  ps->startColor = MinMaxColor(Color::red(), Color::blue());
  ps->shapeType = ParticleSystemShapeType::Sphere;
  return ps;
}

TEST_F(EffectsTest, BurstWithAFixedSeedRepeatsAndTheSystemStopsWhenDone) {
  ParticleSystem* a = MakeBurst(7, 25);
  ParticleSystem* b = MakeBurst(7, 25);
  ParticleSystem* c = MakeBurst(8, 25);
  EXPECT_FALSE(a->isPlaying());
  for (auto* p : {a, b, c}) p->Play();
  Step();
  ASSERT_EQ(a->particleCount(), 25);
  ASSERT_EQ(b->particleCount(), 25);
  // Exact equality is meant: the same seed must give the same sequence of random values.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
  EXPECT_NE(a->Particles()[0].position, c->Particles()[0].position) << "another seed, another burst";
  for (const auto& p : a->Particles()) {
    float speed = p.velocity.Magnitude();
    EXPECT_GE(speed, 1.0f - 1e-4f);
    EXPECT_LE(speed, 3.0f + 1e-4f);
    // A mix of red and blue has r = 1 - t and b = t, which add up to 1 for any t.
    EXPECT_GE(p.color.r + p.color.b, 1.0f - 1e-4f) << "between red and blue";
  }
  EXPECT_TRUE(a->isPlaying());
  Step(20);  // past the 0.5 s lifetime
  EXPECT_EQ(a->particleCount(), 0);
  // 51 frames, or 1.7 s, have passed since Play().
  Step(30);  // past the 1 s duration
  EXPECT_FALSE(a->isPlaying());
  a->Play();
  Step();
  EXPECT_EQ(a->particleCount(), 25) << "played again, bursts again";
}

TEST_F(EffectsTest, RateOverTimeLoopsAndStopLetsParticlesFinish) {
  GameObject* go = GameObject::Create("dust");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->useFixedSeed = true;
  ps->rateOverTime = 30;  // one per frame at 30 frames per second
  ps->duration = 1;
  ps->startLifetime = 10;
  ps->loop = true;
  Step(60);  // two cycles
  // The lifetime of 10 s lets none die, so the count is the number emitted; the margin of 2 allows
  // for rounding at frame and cycle ends.
  EXPECT_NEAR(ps->particleCount(), 60, 2);
  EXPECT_TRUE(ps->isPlaying());
  ps->Stop();
  int before = ps->particleCount();
  Step(5);
  EXPECT_EQ(ps->particleCount(), before) << "stopped: no new particles, the living stay";
  // A stopped system counts as playing while particles live; it ends at the step after Clear() has
  // removed them.
  EXPECT_TRUE(ps->isPlaying());
  ps->Clear();
  Step();
  EXPECT_FALSE(ps->isPlaying());
  // Emit works on a system that is not playing and takes effect at once, without a step.
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(EffectsTest, GravityLocalOrWorldSpaceAndHidingClears) {
  struct Case {
    ParticleSystemSimulationSpace space;
    bool followsObject;
  } cases[] = {{ParticleSystemSimulationSpace::Local, true}, {ParticleSystemSimulationSpace::World, false}};
  GameObject* cam = GameObject::Create("cam");
  auto* camera = cam->AddComponent<Camera>();
  cam->transform()->SetPosition({0, 0, -10});
  for (const Case& k : cases) {
    GameObject* go = GameObject::Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->simulationSpace = k.space;
    ps->rateOverTime = 0;
    ps->startSpeed = 0;
    ps->startLifetime = 10;
    ps->startSize = 0.1f;
    ps->shapeType = ParticleSystemShapeType::Box;
    // A box of no size and a start speed of 0 put the particle exactly at the origin, so gravity
    // alone moves it.
    ps->shapeBoxSize = {0, 0, 0};
    ps->gravityModifier = 1;
    ps->Emit(1);
    Step(30);
    // One second of gravity: about 9.81 / 2 down (stepped, so a little more).
    EXPECT_NEAR(ps->Particles()[0].position.y, -4.9f, 0.25f);
    // Moved after the last step, so the mesh alone shows the difference: a local particle is
    // carried along to x = 5, a world one stays at 0.
    go->transform()->SetPosition({5, 0, 0});
    Matrix4x4 m;
    auto mesh = ps->MeshForCamera(*camera, m);
    ASSERT_TRUE(mesh);
    // Vertices 0 and 2 are opposite corners of the particle's quad, so their mean is its centre.
    float x = (mesh->Vertices()[0].x + mesh->Vertices()[2].x) / 2;
    EXPECT_NEAR(x, k.followsObject ? 5.0f : 0.0f, 1e-3f);
    // The particles are gone as soon as the object is deactivated, with no step in between.
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0) << "a hidden effect starts afresh";
  }
}

}  // namespace
}  // namespace tw
