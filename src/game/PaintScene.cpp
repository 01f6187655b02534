/*
 * Sets up the painting scene entirely in code. Each paintable mesh first gets its second texture
 * coordinates and then goes to Paintable, which puts the renderer, collider and paint target on
 * one object. The painters are separate objects, most with a brush from AtlasBrush. Two small
 * components move them: one throws the ball from the physics step after a collision, the other
 * sets the pen's place every frame.
 */
#include "game/PaintScene.h"

#include <cmath>

#include "paint/CollisionPainter.h"
#include "paint/PaintExample.h"
#include "paint/PaintTarget.h"
#include "paint/ParticlePainter.h"
#include "paint/RayPainter.h"
#include "paint/SplatAtlas.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace {

using tw::GameObject;
using tw::Quaternion;
using tw::Vector3;

/// Throws its body up again whenever it lands, toward a new spot near the middle of the floor.
class PaintBallBouncer final : public tw::Component {
  TW_COMPONENT(PaintBallBouncer)
 public:
  float jumpSpeed = 7.0f;
  float reach = 3.5f;
  void OnCollisionEnter(const tw::Collision&) override { landed_ = true; }
  void FixedUpdate() override {
    if (!landed_) return;
    // Several contacts between two steps set the same flag, so they lead to one throw. The flag
    // starts false: the ball first drops from where it was placed, and the first contact starts
    // the bouncing.
    landed_ = false;
    auto* body = gameObject()->GetComponent<tw::Rigidbody>();
    if (!body) return;
    // Aim at a random point of the floor; flight time from the jump speed and gravity.
    Vector3 p = transform()->Position();
    Vector3 aim{tw::Random::Range(-reach, reach), 0, tw::Random::Range(-reach, reach)};
    // Time to rise and come back to the launch height: 2 * 7 / 9.81 is about 1.43 seconds. The
    // gravity is written out here, so it must agree with the one the physics uses, or the ball
    // lands away from its aim.
    float flight = 2.0f * jumpSpeed / 9.81f;
    Vector3 v = (aim - Vector3(p.x, 0, p.z)) / flight;
    // Replaces the whole velocity, so nothing of the last flight or of the bounce carries over. To
    // go from x 3.5 to x -3.5 in 1.43 seconds, v.x is about -4.9.
    body->SetVelocity({v.x, jumpSpeed, v.z});
  }

 private:
  bool landed_ = false;
};

/// Carries its object round a circle about the world's vertical axis.
class PaintCircler final : public tw::Component {
  TW_COMPONENT(PaintCircler)
 public:
  Vector3 centre;
  float radius = 3.0f;
  float degreesPerSecond = 40.0f;
  void Update() override {
    // Scaled by the frame time, so the pace does not depend on the frame rate: 40 degrees per
    // second is a lap in 9 seconds.
    angle_ += degreesPerSecond * tw::Time::DeltaTime();
    float a = angle_ * tw::Mathf::Deg2Rad;
    transform()->SetPosition(centre + Vector3(std::cos(a) * radius, 0, std::sin(a) * radius));
    // The angle runs from x toward z while a positive turn about y goes the other way, hence the
    // minus sign. It keeps the same side of the object toward the centre all the way round.
    transform()->SetRotation(Quaternion::Euler(0, -angle_, 0));
  }

 private:
  float angle_ = 0;
};

tw::MaterialPtr PaintMaterial(const char* name, tw::Color base, tw::Color c1, tw::Color c2) {
  auto m = tw::Material::Create("Paint/Lit", name);
  m->SetColor(base);
  m->SetColor("_SplatColor1", c1);
  m->SetColor("_SplatColor2", c2);
  m->SetFloat("_Glossiness", 0.2f);
  return m;
}

/// A static paintable object: its mesh, a paint material, a mesh collider and a paint target.
GameObject* Paintable(const char* name, const tw::MeshPtr& mesh, const tw::MaterialPtr& material, Vector3 pos,
                      PaintTextureSize size) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(pos);
  go->AddComponent<tw::MeshFilter>()->SetSharedMesh(mesh);
  go->AddComponent<tw::MeshRenderer>()->SetSharedMaterial(material);
  go->AddComponent<tw::MeshCollider>(mesh);
  auto* target = go->AddComponent<PaintTarget>();
  // Both sizes come from one argument and so stay equal: 512 for the floor, 256 for the box and
  // the dome.
  target->paintTextureSize = size;
  target->renderTextureSize = size;
  target->SetupOnStart = true;
  return go;
}

Brush AtlasBrush(int channel, float scale, float minScale, float maxScale) {
  Brush b;
  b.splatTexture = SplatAtlas::Get();
  // The tile counts have to match the atlas texture set above, so they are taken from the same
  // class.
  b.splatsX = b.splatsY = SplatAtlas::kTilesPerSide;
  b.splatChannel = channel;
  b.splatScale = scale;
  b.splatRandomScaleMin = minScale;
  b.splatRandomScaleMax = maxScale;
  return b;
}

}  // namespace

void LayOutSecondTexCoords(tw::Mesh& mesh, bool boxFaces) {
  const auto& uv = mesh.UV();
  std::vector<tw::Vector2> uv2(mesh.Vertices().size());
  for (size_t i = 0; i < uv2.size(); ++i) {
    // A vertex without first coordinates counts as (0, 0), so the new array still has one entry
    // per vertex.
    tw::Vector2 t = i < uv.size() ? uv[i] : tw::Vector2{};
    if (boxFaces) {
      // Faces are four vertices each, in order; each takes one cell with a margin around it.
      size_t face = i / 4;
      // Face 4, vertices 16 to 19, gets column 1 and row 1, so its cell starts at (1/3, 1/2). Its
      // corners (0, 0) and (1, 1) land at about (0.34, 0.51) and (0.66, 0.99). This relies on 24
      // vertices with first coordinates from 0 to 1: a seventh face would start at y 1, outside
      // the grid.
      float cx = static_cast<float>(face % 3) / 3.0f, cy = static_cast<float>(face / 3) / 2.0f;
      uv2[i] = {cx + (0.02f + t.x * 0.96f) / 3.0f, cy + (0.02f + t.y * 0.96f) / 2.0f};
    } else {
      // Maps 0 to 1 onto 0.01 to 0.99. Nothing is separated here, so the first coordinates must
      // already be free of overlaps.
      uv2[i] = {0.01f + t.x * 0.98f, 0.01f + t.y * 0.98f};
    }
  }
  mesh.SetUV2(std::move(uv2));
}

void BuildPaintScene() {
  using tw::Color;

  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
  auto* light = sun->AddComponent<tw::Light>();
  light->intensity = 0.8f;
  tw::RenderSettings::SetAmbientLight({0.45f, 0.45f, 0.5f, 1});

  // Paintable surfaces: floor, box and dome, each with its own maps.
  auto floorMesh = tw::MeshPrimitives::Plane(12, 12, 8, 8);
  // Done before the mesh is handed to Paintable, so the renderer, collider and paint target are
  // given a mesh that is already complete.
  LayOutSecondTexCoords(*floorMesh, false);
  Paintable("PaintFloor", floorMesh,
            PaintMaterial("floor", {0.85f, 0.85f, 0.8f, 1}, {0.95f, 0.3f, 0.15f, 1}, {0.15f, 0.45f, 0.95f, 1}),
            {0, 0, 0}, PaintTextureSize::Texture512x512);
  auto boxMesh = tw::MeshPrimitives::Cube({2, 2, 2});
  LayOutSecondTexCoords(*boxMesh, true);
  Paintable("PaintBox", boxMesh,
            PaintMaterial("box", {0.9f, 0.8f, 0.55f, 1}, {0.8f, 0.1f, 0.5f, 1}, {0.1f, 0.7f, 0.3f, 1}), {-3, 1, 2},
            PaintTextureSize::Texture256x256);
  // With radius 1.3 and its centre at height 0.6 the sphere reaches from -0.7 to 1.9, so its lower
  // part is hidden under the floor and a dome remains.
  auto domeMesh = tw::MeshPrimitives::Sphere(1.3f, 32, 20);
  LayOutSecondTexCoords(*domeMesh, false);
  Paintable("PaintDome", domeMesh,
            PaintMaterial("dome", {0.7f, 0.8f, 0.9f, 1}, {0.95f, 0.6f, 0.1f, 1}, {0.5f, 0.2f, 0.8f, 1}), {3, 0.6f, 2},
            PaintTextureSize::Texture256x256);

  // A ball that paints where it lands, in a random channel each time.
  GameObject* ball = tw::CreatePrimitive(tw::PrimitiveType::Sphere, "PaintBall");
  ball->transform()->SetPosition({0.5f, 4, -1});
  ball->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
  auto ballMat = tw::Material::Create("Trailweave/Lit", "ball");
  ballMat->SetColor({0.95f, 0.95f, 0.95f, 1});
  ball->GetComponent<tw::MeshRenderer>()->SetSharedMaterial(ballMat);
  ball->AddComponent<tw::SphereCollider>(0.5f);
  ball->AddComponent<tw::Rigidbody>();
  // Looks up the rigidbody on the same object at each landing; without one the ball would stay
  // where it fell.
  ball->AddComponent<PaintBallBouncer>();
  auto* collisionPainter = ball->AddComponent<CollisionPainter>();
  collisionPainter->brush = AtlasBrush(0, 1.0f, 0.8f, 1.3f);
  collisionPainter->RandomChannel = true;

  // A fountain whose drops paint green-channel splats where they fall.
  GameObject* fountain = GameObject::Create("PaintFountain");
  fountain->transform()->SetPosition({0, 0.3f, 3});
  fountain->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));  // the cone emits along +z
  auto* ps = fountain->AddComponent<tw::ParticleSystem>();
  ps->simulationSpace = tw::ParticleSystemSimulationSpace::World;
  ps->startSpeed = {5.0f, 7.0f};
  // Long enough to land: a drop sent straight up at 7 is back at the floor after about 1.5
  // seconds. At 12 drops a second, about 36 at most are alive together.
  ps->startLifetime = {3.0f};
  ps->startSize = {0.15f, 0.25f};
  ps->startColor = {Color(0.3f, 0.6f, 1.0f, 1), Color(0.5f, 0.9f, 1.0f, 1)};
  ps->gravityModifier = 1.0f;
  ps->rateOverTime = 12;
  ps->shapeType = tw::ParticleSystemShapeType::Cone;
  ps->shapeAngle = 22;
  ps->shapeRadius = 0.1f;
  ps->collisionEnabled = true;
  ps->collisionBounce = 0.2f;
  ps->collisionLifetimeLoss = 1.0f;  // a drop ends where it lands
  ps->sendCollisionMessages = true;
  auto dropMat = tw::Material::Create("Trailweave/Unlit Transparent", "drops");
  dropMat->SetMainTexture(tw::ProceduralTextures::SoftCircle(32, 0.4f));
  ps->SetSharedMaterial(dropMat);
  auto* particlePainter = fountain->AddComponent<ParticlePainter>();
  particlePainter->brush = AtlasBrush(1, 0.45f, 0.7f, 1.2f);

  // A ray painter circling over the floor, drawing a ring in channel 0.
  GameObject* pen = tw::CreatePrimitive(tw::PrimitiveType::Cylinder, "PaintPen");
  pen->transform()->SetLocalScale({0.2f, 0.3f, 0.2f});
  // Shared with the ball, so a change to this material shows on both.
  pen->GetComponent<tw::MeshRenderer>()->SetSharedMaterial(ballMat);
  auto* circler = pen->AddComponent<PaintCircler>();
  circler->centre = {0, 1.2f, 0};
  circler->radius = 4.6f;
  auto* rayPainter = pen->AddComponent<RayPainter>();
  // Equal scale limits leave no room for variation, so the splats of the ring are all the same
  // size.
  rayPainter->brush = AtlasBrush(0, 0.35f, 1.0f, 1.0f);
  rayPainter->brush.splatIndex = 3;
  rayPainter->OffsetStart = {0, -0.35f, 0};
  // The pen circles at height 1.2 and the offset only lowers the start of the ray, so a length of
  // 2 is more than the way down to the floor at height 0.
  rayPainter->RayLenght = 2.0f;
  rayPainter->CollisionLayers = tw::LayerMask::MaskOfLayer(tw::LayerMask::kDefaultLayer);

  // The camera flies with the paint controller, which paints at the cursor.
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform()->SetPosition({0, 8.5f, -10.5f});
  camObj->transform()->SetRotation(Quaternion::Euler(38, 0, 0));
  auto* cam = camObj->AddComponent<tw::Camera>();
  cam->clearFlags = tw::CameraClearFlags::SolidColor;
  cam->backgroundColor = {0.16f, 0.18f, 0.22f, 1};
  cam->fieldOfView = 55;
  auto* example = camObj->AddComponent<PaintExample>();
  // Only the channel and the scale are set here; the rest of this brush stays as PaintExample has
  // it.
  example->brush.splatChannel = 0;
  example->brush.splatScale = 1.0f;
}

void RegisterPaintScene(tw::Engine& engine) {
  // The function captures nothing, so each load builds the same starting scene.
  engine.RegisterScene("Paint", [] { BuildPaintScene(); });
}
