// Particle tracks: stamps into the canvas below each particle hit, or placed emitter copies.
#include "TracksRig.h"

#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "tracks/Trevalon_Particles.h"
#include "tracks/Trevalon_Track.h"

namespace tw::test {
namespace {

/// Drops that start at rest at one point and fall.
ParticleSystem* Drops(GameObject* go, Vector3 at) {
  go->transform()->SetPosition(at);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->simulationSpace = ParticleSystemSimulationSpace::World;
  ps->shapeType = ParticleSystemShapeType::Box;
  ps->shapeBoxSize = {0, 0, 0};
  ps->startSpeed = 0.0f;
  ps->startLifetime = 10.0f;
  ps->gravityModifier = 1.0f;
  ps->collisionLifetimeLoss = 1.0f;
  return ps;
}

void FallOut(ParticleSystem* ps) {
  for (int i = 0; i < 90 && ps->particleCount() > 0; ++i) ps->Simulate(1.0f / 30);
}

TEST_F(TracksTest, ParticleHitsStampTheCanvasBelowThemAndSkipVertexSurfaces) {
  Trevalon_Object* canvas = CanvasSurface("canvas", {0, 0, 0}, 32, 32);
  Trevalon_Object* vertex = VertexSurface("vertex", {10, 0, 0});
  GameObject* go = GameObject::Create("rain");
  ParticleSystem* ps = Drops(go, {1, 1, 1});
  auto* tracks = go->AddComponent<Trevalon_Particles>();
  EXPECT_TRUE(ps->collisionEnabled) << "the component switches the collisions on";
  EXPECT_TRUE(ps->sendCollisionMessages);
  tracks->TrackGraphic = SolidTexture({0, 0, 0, 1}, 4);
  tracks->TrackSize = 4;
  ps->Emit(20);
  FallOut(ps);
  EXPECT_EQ(ps->particleCount(), 0) << "every drop landed";
  // (1, 1) on a 4-unit square at the origin is texture coordinate (0.75, 0.75): pixel (24, 8)
  // from the canvas's top left.
  Readback r = Read(canvas);
  EXPECT_LT(r.At(24, 8), 0.05f) << "stamped where the drops landed";
  EXPECT_NEAR(r.At(8, 24), 0.5f, 0.01f) << "and nowhere else";
  EXPECT_NEAR(r.At(24, 24), 0.5f, 0.01f);

  // Over the vertex surface: no stamp is sent to a surface without a canvas.
  LogCapture log;
  go->transform()->SetPosition({11, 1, 0});
  ps->Emit(5);
  FallOut(ps);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(vertex->Enabled()) << "the vertex surface did not switch itself off";
  EXPECT_FALSE(log.Has("Trevalon_Object: there is no render texture."));
  // Over nothing at all: nothing happens.
  GameObject::Create("floor")->AddComponent<BoxCollider>(Vector3{4, 0.2f, 4})->transform()->SetPosition({-20, 0, 0});
  go->transform()->SetPosition({-20, 1, 0});
  ps->Emit(3);
  FallOut(ps);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TracksTest, CustomParticleTracksPlaceShortLivedEmitterCopiesAboveEachHit) {
  CanvasSurface("canvas", {0, 0, 0}, 32, 32);
  GameObject* holder = GameObject::Create("templates");
  holder->SetActive(false);
  GameObject* emitterObj = GameObject::Create("Stamper", holder->transform());
  auto* emitter = emitterObj->AddComponent<Trevalon_Track>();
  GameObject* go = GameObject::Create("rain");
  ParticleSystem* ps = Drops(go, {0.5f, 1, -0.5f});
  auto* tracks = go->AddComponent<Trevalon_Particles>();
  tracks->CustomTrack = true;
  tracks->TrackPrefab = emitter;
  tracks->TrackLifeTime = 0.5f;
  ps->Emit(20);
  FallOut(ps);
  std::vector<GameObject*> copies;
  for (const auto& o : engine.GetWorld().Objects())
    if (!o->IsDestroyed() && o->name == "Stamper(Clone)") copies.push_back(o.get());
  ASSERT_EQ(copies.size(), 20u) << "one copy for each of the twenty drops";
  for (GameObject* c : copies) {
    EXPECT_NEAR(c->transform()->Position().y, 0.5f, 1e-3f) << "half a unit above the hit";
    EXPECT_NEAR(c->transform()->Position().x, 0.5f, 1e-4f);
    EXPECT_EQ(c->transform()->Rotation(), Quaternion::identity());
  }
  for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 30);
  int left = 0;
  for (const auto& o : engine.GetWorld().Objects()) left += !o->IsDestroyed() && o->name == "Stamper(Clone)";
  EXPECT_EQ(left, 0) << "each copy went after its lifetime";
}

TEST_F(TracksTest, ParticleTracksWithoutAParticleSystemOrDisabledAtCreationDoNothing) {
  LogCapture log;
  GameObject* lone = GameObject::Create("lone");
  auto* alone = lone->AddComponent<Trevalon_Particles>();
  EXPECT_TRUE(log.Has("Trevalon Particles - please apply the behaviour to the correct object with particle system"));
  EXPECT_FALSE(alone->Enabled());

  // Disabled when created: the particle system is never taken nor switched on, and enabling the
  // component later does not change that.
  Trevalon_Object* canvas = CanvasSurface("canvas", {0, 0, 0}, 32, 32);
  GameObject* go = GameObject::Create("rain");
  go->SetActive(false);
  ParticleSystem* ps = Drops(go, {1, 1, 1});
  auto* tracks = go->AddComponent<Trevalon_Particles>();
  tracks->SetEnabled(false);
  tracks->TrackGraphic = SolidTexture({0, 0, 0, 1}, 4);
  go->SetActive(true);
  EXPECT_FALSE(ps->collisionEnabled);
  tracks->SetEnabled(true);
  ps->collisionEnabled = true;  // even with collisions reported by hand
  ps->sendCollisionMessages = true;
  ps->Emit(3);
  FallOut(ps);
  EXPECT_NEAR(Read(canvas).At(24, 8), 0.5f, 0.01f) << "no stamp";
}

}  // namespace
}  // namespace tw::test
