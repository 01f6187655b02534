// Draws a small known scene and compares it with a reference picture kept in tests/.

#include <cmath>
#include <filesystem>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/GlTestWindow.h"
#include "platform/render/gl/ReferencePicture.h"
#include "platform/scene/GameObject.h"

namespace tw::test {
namespace {

// Builds a fixed scene, runs it for 21 frames and compares the last screen with the stored
// picture. BuildScene fills the world and hands back the trail's head, which DrawScene moves
// before each frame so that the trail grows while the burst spreads. The window must be open at
// this size first, because the reference is compared pixel by pixel. The time step, the path and
// the particle seed are all fixed so that runs can be compared, and changing any of them, or a
// value in the scene, calls for a new reference.
constexpr int kW = 180, kH = 320;

/// A lit, fogged box on fogged ground, a transparent quad in front, a trail and a seeded burst.
void BuildScene(GameObject*& trailHead) {
  RenderSettings::SetAmbientLight({0.25f, 0.25f, 0.3f, 1});
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  Camera* c = cam->AddComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
  c->backgroundColor = Color(0.55f, 0.75f, 0.95f, 1);
  c->fieldOfView = 60;
  cam->transform()->SetPosition({0, 3, -6});
  cam->transform()->LookAt({0, 0.5f, 0});

  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>()->intensity = 1.0f;
  sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));

  Color fog(0.9f, 0.55f, 0.7f, 1);
  auto ground = Material::Create("Trailweave/Lit", "ground");
  ground->SetColor({0.35f, 0.6f, 0.35f, 1});
  ground->SetColor("_HeightFogColor", fog);
  ground->SetFloat("_HeightFogStart", 0.5f);
  ground->SetFloat("_HeightFogEnd", -3.0f);
  GameObject* plane = CreatePrimitive(PrimitiveType::Plane, "ground", ground);
  plane->transform()->SetPosition({0, -1, 0});

  auto boxMat = Material::Create("Trailweave/Lit", "box");
  boxMat->SetColor({1.0f, 0.6f, 0.2f, 1});
  boxMat->SetMainTexture(ProceduralTextures::Checker(64, 4, Color::white(), Color(0.7f, 0.7f, 0.7f, 1)));
  boxMat->SetMainTextureScale({2, 2});
  boxMat->SetFloat("_Glossiness", 0.8f);
  boxMat->SetColor("_EmissionColor", {0.05f, 0.02f, 0.0f, 1});
  // The box gets the same fog colour and heights as the ground, so the two should fade alike where
  // they meet.
  boxMat->SetColor("_HeightFogColor", fog);
  boxMat->SetFloat("_HeightFogStart", 0.5f);
  boxMat->SetFloat("_HeightFogEnd", -3.0f);
  GameObject* box = CreatePrimitive(PrimitiveType::Cube, "box", boxMat);
  // The box is 2 high and centred at 0, so it stands on the ground at y -1 and rises to y 1, above
  // the fog start at 0.5.
  box->transform()->SetPosition({0, 0.0f, 0});
  box->transform()->SetLocalScale({1.5f, 2.0f, 1.5f});
  box->transform()->SetRotation(Quaternion::Euler(0, 30, 0));

  auto glass = Material::Create("Trailweave/Unlit Transparent", "glass");
  glass->SetColor({0.2f, 0.4f, 1.0f, 0.5f});
  GameObject* quad = CreatePrimitive(PrimitiveType::Quad, "glass", glass);
  // At z -2.5 the glass stands between the camera at z -6 and the box at the origin, so its
  // blending shows against what is behind it.
  quad->transform()->SetPosition({-0.8f, 0.8f, -2.5f});
  quad->transform()->SetLocalScale({1.4f, 1.4f, 1});

  auto trailMat = Material::Create("Trailweave/Unlit Transparent", "trail");
  trailMat->SetColor({1.0f, 0.95f, 0.2f, 0.9f});
  trailHead = GameObject::Create("trail head");
  auto* trail = trailHead->AddComponent<TrailRenderer>();
  trail->SetSharedMaterial(trailMat);
  // The whole run lasts 21 / 30 = 0.7 seconds, so no part of the trail grows old enough to vanish;
  // the sparks live for 10 seconds too.
  trail->time = 10;
  trail->startWidth = 0.35f;
  trail->endWidth = 0.05f;
  // The head moves 0.12 * 1.6 = 0.192 along x in each frame, well over this distance.
  trail->minVertexDistance = 0.05f;
  trail->endColor = Color(1, 1, 1, 0.2f);

  auto sparkMat = Material::Create("Trailweave/Unlit Additive", "sparks");
  sparkMat->SetMainTexture(ProceduralTextures::SoftCircle(32));
  GameObject* fx = GameObject::Create("burst");
  fx->transform()->SetPosition({1.3f, 1.6f, -1.0f});
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->SetSharedMaterial(sparkMat);
  ps->useFixedSeed = true;
  ps->randomSeed = 1234;
  ps->loop = false;
  // With no steady rate and no loop, the sparks are just the 40 of the burst at time 0.
  ps->rateOverTime = 0;
  ps->bursts = {{0.0f, 40}};
  ps->shapeType = ParticleSystemShapeType::Sphere;
  ps->shapeRadius = 0.2f;
  ps->startSpeed = MinMaxFloat(0.5f, 1.5f);
  ps->startLifetime = 10;
  ps->startSize = MinMaxFloat(0.1f, 0.25f);
  ps->startColor = MinMaxColor(Color(1, 0.3f, 0.2f, 1), Color(1, 1, 1, 1));
  ps->gravityModifier = 0.05f;
  ps->simulationSpace = ParticleSystemSimulationSpace::World;
  // Play comes after all the settings, the seed among them, so the burst starts with them in
  // place.
  ps->Play();
}

std::vector<uint8_t> DrawScene(Engine& engine) {
  GameObject* head = nullptr;
  BuildScene(head);
  for (int f = 0; f <= 20; ++f) {
    // a runs from 0 to 2.4, which takes x from -2 to 1.84 while y swings around 0.3 by up to 0.6.
    float a = f * 0.12f;
    head->transform()->SetPosition({-2.0f + a * 1.6f, 0.3f + std::sin(a * 2) * 0.6f, -1.5f});
    engine.Frame(1.0 / 30);
  }
  return {};
}

TEST_F(GlTest, KnownSceneMatchesReferencePicture) {
  OpenWindow(kW, kH);
  DrawScene(engine);
  std::vector<uint8_t> px = ReadScreen();
  ExpectMatchesReference(px, kW, kH, "platform/render/gl/scene_reference.png", "scene_actual.png");
}

}  // namespace
}  // namespace tw::test
