// The player hierarchy, the camera rig, the light and the tutorial markers.
#include <string>

#include "core/GameManager.h"
#include "game/GameAssets.h"
#include "game/SceneParts.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Transform.h"
#include "tracks/Trevalon_Track.h"

using tw::Color;
using tw::GameObject;
using tw::Quaternion;
using tw::Vector3;

namespace scene {

namespace {

/// The character's track emitter: one downward ray from its centre onto the level's dig surface
/// (the road's merged surface is the one collider on the default layer), pressing a rut as wide
/// as the shell. It starts switched off; `TracksWhileRunning` switches it on while a run goes.
void RunnerTracks(GameObject* ch) {
  auto* emitter = ch->AddComponent<Trevalon_Track>();
  emitter->SetEnabled(false);
  emitter->tvl_TargetedToCPUBasedType = true;  // the road is a CPU surface: no track graphic
  // About 30 presses a second whatever the frame rate: every frame at 30 frames a second, and
  // still overlapping at the top speed (22 units a second forward, more in a weave's swing).
  emitter->tvl_AlwaysCheckSurface = false;
  emitter->tvl_UseInterval = true;
  emitter->tvl_Interval = 0.03f;
  tvl_TrackLayer layer;
  layer.tvl_TrackName = "Road rut";
  layer.tvl_TrackSize = 0.75f;  // radius in world units, about the shell's (0.72)
  layer.tvl_RayDirection = LayerDirection::Down;
  layer.tvl_RayDistance = 2.5f;  // from the shell's centre: the road is 0.72 below; a jump is out of reach
  layer.tvl_AllowedLayers = 1 << tw::LayerMask::kDefaultLayer;
  // The run state decides when ruts are made. The emitter's estimate reads about twice the
  // true speed, and the characters' sideways run-in reads up to about 145, above the default
  // upper limit of 100: the rut would break there.
  layer.tvl_UseSpeedLimits = false;
  emitter->TrackLayer.push_back(std::move(layer));
}

/// One character: a glossy bubble shell rolling around a little creature, its trail point
/// and its dust.
GameObject* Character(GameObject* parent, const std::string& name, const tw::MaterialPtr& shellMat,
                      const tw::MaterialPtr& trailMat, const tw::MaterialPtr& bodyMat) {
  GameAssets& a = GameAssets::Get();
  GameObject* ch = Obj(name, parent);
  GameObject* mesh = Obj("Mesh", ch);
  // Sizes: a shell of radius 0.72 resting on the road (the pivot stands at its centre height).
  GameObject* shell =
      Obj("Shell", mesh, {}, Quaternion::identity(), {1.44f, 1.44f, 1.44f});  // rolls; child 0 is the whole shell
  MeshObj("ShellBall", shell, a.sphere, shellMat);
  GameObject* paint = Obj(name == "Char1M" ? "PaintP1" : "PaintP2", mesh);
  auto* trail = paint->AddComponent<tw::TrailRenderer>();
  trail->SetSharedMaterial(trailMat);
  trail->time = 0;
  trail->startWidth = 0.55f;
  trail->endWidth = 0.05f;
  trail->minVertexDistance = 0.15f;
  trail->endColor = {1, 1, 1, 0};
  GameObject* dust = Obj("dust_fx", mesh, {0, -0.62f, -0.3f});
  auto* ps = dust->AddComponent<tw::ParticleSystem>();
  ps->SetSharedMaterial(a.dust);
  ps->rateOverTime = 18;
  ps->startLifetime = {0.35f, 0.6f};
  ps->startSpeed = {0.4f, 1.2f};
  ps->startSize = {0.25f, 0.5f};
  ps->shapeType = tw::ParticleSystemShapeType::Hemisphere;
  ps->shapeRadius = 0.25f;
  ps->simulationSpace = tw::ParticleSystemSimulationSpace::World;
  ps->colorOverLifetimeEnabled = true;
  ps->colorOverLifetimeStart = {1, 1, 1, 0.7f};
  ps->colorOverLifetimeEnd = {1, 1, 1, 0};
  dust->SetActive(false);
  GameObject* body =
      MeshObj("Body", mesh, a.sphere, bodyMat, {0, -0.06f, 0}, Quaternion::identity(), {0.95f, 0.9f, 0.95f});
  MeshObj("EyeL", body, a.lowSphere, a.eyes, {-0.16f, 0.12f, 0.42f}, Quaternion::identity(), {0.16f, 0.22f, 0.1f});
  MeshObj("EyeR", body, a.lowSphere, a.eyes, {0.16f, 0.12f, 0.42f}, Quaternion::identity(), {0.16f, 0.22f, 0.1f});
  MeshObj("Shadow", ch, a.disc, a.shadow, {0, -0.7f, 0}, Quaternion::Euler(90, 0, 0), {1.5f, 1.5f, 1});
  MeshObj("Stencil_TrailMask", ch, a.disc, a.startRing, {0, -0.71f, 0}, Quaternion::Euler(90, 0, 0), {2.2f, 2.2f, 1});
  RunnerTracks(ch);
  return ch;
}

}  // namespace

void BuildPlayer(GameManager& gm) {
  GameAssets& a = GameAssets::Get();

  GameObject* sun = Obj("Directional Light", nullptr, {0, 20, 0}, Quaternion::Euler(52, -28, 0));
  auto* light = sun->AddComponent<tw::Light>();
  light->color = {1, 0.97f, 0.92f, 1};
  light->intensity = 0.7f;
  tw::RenderSettings::SetAmbientLight({0.5f, 0.5f, 0.56f, 1});

  GameObject* pivot = Obj("PlayerPivot", nullptr, {0, 0.72f, -2.5f});
  GameObject* body = Obj("jumpBody", pivot);
  gm.PlayerPivot = pivot;
  gm.Char1 = Obj("Char1", body);
  gm.Char2 = Obj("Char2", body);
  gm.Char1M = Character(body, "Char1M", a.char1Shell, a.char1Trail, a.char1Body);
  gm.Char2M = Character(body, "Char2M", a.char2Shell, a.char2Trail, a.char2Body);
  // What the pair rests on once a fatal hit throws it forward (until then the body is
  // kinematic and only follows the run): one shell-sized box under each character, so that a
  // pair over a pit falls into it instead of resting on both of its sides. No ray of the run
  // may see them: the probes, the fall check and the road probe look through them.
  body->layer = tw::LayerMask::kIgnoreRaycastLayer;
  for (GameObject* ch : {gm.Char1M.get(), gm.Char2M.get()}) {
    GameObject* rest = Obj("BodyCollider", ch);
    rest->AddComponent<tw::BoxCollider>(Vector3(1.44f, 1.44f, 1.44f));
    rest->layer = tw::LayerMask::kIgnoreRaycastLayer;
  }
  gm.Char1Mat = a.char1Trail;
  gm.Char2Mat = a.char2Trail;
  gm.Char1bMat = a.char1Shell;
  gm.Char2bMat = a.char2Shell;
  gm.startMat = a.startShell;
  gm.startMat_Trail = a.startTrail;
  gm.cm_1 = a.cm1;
  gm.cm_2 = a.cm2;
  gm.cm_Rainbow = a.cmRainbow;

  // Camera rig. Each entry of the camera rotations is a rig angle "pitch,yaw"; the rig only
  // turns about the vertical axis here (every pitch is 0): before the first touch it shows
  // the pair from behind and to the side (yaw -30), then swings in behind them (yaw 0). The
  // camera's offset under the rig is the running view: from above and behind, looking down
  // the road.
  gm.CameraRotations = "0,-30;0,0;0,0;0,0";
  GameObject* rig = Obj("mCam", nullptr, {0, 0.72f, 0});
  GameObject* camObj = Obj("Main Camera", rig);
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<tw::Camera>();
  cam->fieldOfView = 72;
  cam->nearClipPlane = 0.5f;
  cam->farClipPlane = 900;
  cam->clearFlags = tw::CameraClearFlags::SolidColor;
  const std::vector<Vector3> angles = ParseCameraRotations(gm.CameraRotations);
  const Quaternion running = Quaternion::Euler(angles.size() > 1 ? angles[1] : Vector3{});
  const Vector3 offset{0, 18, -15};
  const Vector3 target{0, 0, 6};
  camObj->transform()->SetLocalPosition(Quaternion::Inverse(running) * offset);
  camObj->transform()->SetLocalRotation(Quaternion::Inverse(running) * Quaternion::LookRotation(target - offset));
  gm.mCam = rig;
  gm.UI_Cam = Obj("UI_Cam", camObj, {0, -1, 7});

  // Tutorial markers for levels 1 and 2 (names with "ON" ask for a held touch).
  GameObject* tuts = Obj("IntroTuts", nullptr);
  GameObject* l1 = Obj("1", tuts);
  Obj("ON_centre", l1, {0, 0, 21});
  Obj("ON_centre2", l1, {0, 0, 34});
  Obj("OFF_split", l1, {0, 0, 69});
  Obj("OFF_split2", l1, {0, 0, 78});
  GameObject* l2 = Obj("2", tuts);
  Obj("ON_centre", l2, {0, 0, 51});
  Obj("ON_centre2", l2, {0, 0, 61});
  gm.IntroTuts = tuts;
}

}  // namespace scene
