// Level templates of the shipped scene: what the layout texts name.
#include <cmath>
#include <string>
#include <vector>

#include "carving/MeshCombine.h"
#include "carving/RuntimeCircleClipper.h"
#include "core/AnimPlay_AutoDelay.h"
#include "core/GameManager.h"
#include "core/ObstacleAnim.h"
#include "core/Spawner.h"
#include "core/Spring_Jump.h"
#include "game/GameAssets.h"
#include "game/MeshBuilder.h"
#include "game/RoadShapes.h"
#include "game/SceneParts.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "screens/LookAt_Cam.h"
#include "screens/RandomRotate.h"
#include "screens/TransformSet.h"
#include "tracks/Trevalon_Object.h"

using tw::Color;
using tw::GameObject;
using tw::Quaternion;
using tw::Vector3;

namespace scene {

GameObject* Obj(const std::string& name, GameObject* parent, Vector3 p, Quaternion r, Vector3 s) {
  GameObject* g = GameObject::Create(name, parent ? parent->transform() : nullptr);
  g->transform()->SetLocalPosition(p);
  g->transform()->SetLocalRotation(r);
  g->transform()->SetLocalScale(s);
  if (parent) g->layer = parent->layer;
  return g;
}

void AddMesh(GameObject* go, const tw::MeshPtr& mesh, std::vector<tw::MaterialPtr> materials) {
  go->AddComponent<tw::MeshFilter>()->SetSharedMesh(mesh);
  go->AddComponent<tw::MeshRenderer>()->SetSharedMaterials(std::move(materials));
}

GameObject* MeshObj(const std::string& name, GameObject* parent, const tw::MeshPtr& mesh, const tw::MaterialPtr& mat,
                    Vector3 p, Quaternion r, Vector3 s) {
  GameObject* g = Obj(name, parent, p, r, s);
  AddMesh(g, mesh, {mat});
  return g;
}

namespace {

GameAssets& A() { return GameAssets::Get(); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// ---- Road pieces ------------------------------------------------------------------------

/// An inactive obstacle named `name`: one or two blocks at the given x positions, at `z` along
/// the piece. The layout switches it on and lifts it to its height.
void AddObstacle(GameObject* piece, const std::string& name, std::vector<float> xs, float z) {
  GameObject* holder = Obj(name, piece, {0, -3, z});
  for (float x : xs) {
    GameObject* block = Obj("obstacle", holder, {x, 0.35f, 0});
    block->layer = kObstaclesLayer;
    block->AddComponent<tw::BoxCollider>(Vector3(1.5f, 1.3f, 0.9f));
    MeshObj("body", block, A().cube, A().obstacle, {}, Quaternion::identity(), {1.5f, 1.3f, 0.9f});
    MeshObj("cap", block, A().cube, A().obstacleTop, {0, 0.7f, 0}, Quaternion::identity(), {1.56f, 0.14f, 0.96f});
  }
  holder->SetActive(false);
}

/// An inactive moving obstacle named `name` at `z` along the piece: a block that digs its way
/// in from beyond the right-hand edge to the middle of the road once the player is near, then
/// grows to its full size. The layout switches it on like the others.
void AddMovingObstacle(GameObject* piece, const std::string& name, float z) {
  GameObject* holder = Obj(name, piece, {0, -3, z});
  GameObject* block = Obj("obstacle", holder, {11, 0.35f, 0});
  block->layer = kObstaclesLayer;
  block->AddComponent<tw::BoxCollider>(Vector3(1.5f, 1.3f, 0.9f));
  GameObject* mesh = Obj("Mesh", block);  // first child: the body that grows in
  MeshObj("body", mesh, A().cube, A().obstacle, {}, Quaternion::identity(), {1.5f, 1.3f, 0.9f});
  MeshObj("cap", mesh, A().cube, A().obstacleTop, {0, 0.7f, 0}, Quaternion::identity(), {1.56f, 0.14f, 0.96f});
  Obj("Pos", block, {-11, 0, 0});
  auto* anim = block->AddComponent<ObstacleAnim>();
  // Tuned for the run's speeds (about 3 to 5 times the speed the timings are given at): the
  // slide takes about a second, started well ahead of the pair, and the block grows during
  // its last two thirds, so that it is seen sliding in.
  anim->DistMoveThresh = 24;
  anim->MoveScale_Thresh = 0.35f;
  anim->moveSpeed = 0.3f;
  anim->scaleSpeed = 1.6f;
  anim->aMoveIntro = tw::AnimationCurve::EaseInOut(0, 0, 1, 1);
  anim->aScaleIntro = tw::AnimationCurve({{0, 0, 0, 2}, {0.7f, 1.12f}, {1, 1}});
  anim->EndScale = {1, 1, 1};
  holder->SetActive(false);
}

GameObject* RoadPiece(GameObject* holder, const std::string& name) {
  const RoadShape shape = RoadShapeFor(name);
  GameObject* root = Obj(name, holder);
  GameObject* ground = MeshObj(name, root, A().roadMeshes.at(shape.meshKey), A().roadTemplate, {},
                               Quaternion::identity(), {1, 1, shape.lengthScale});
  ground->AddComponent<MeshCombine>();
  AddCarving(root, std::max(shape.from.inner, shape.to.inner), std::min(shape.from.outer, shape.to.outer),
             10 * shape.lengthScale * shape.extent);
  // Obstacles wherever the piece has ground for them: o1, o3, o4 in the middle (passed by
  // resting at the sides), o2, o5, o6 at both sides (passed by weaving).
  const float len = 10 * shape.lengthScale;
  struct Spot {
    const char* name;
    float x, u;
  } spots[] = {{"o1", 0, 0.5f},  {"o2", 7, 0.5f},  {"o3", 0, 0.25f},
               {"o4", 0, 0.75f}, {"o5", 7, 0.25f}, {"o6", 7, 0.75f}};
  for (const auto& s : spots) {
    if (!HasGround(shape, s.x, s.u)) continue;
    AddObstacle(root, s.name, s.x == 0 ? std::vector<float>{0} : std::vector<float>{-s.x, s.x}, len * s.u);
  }
  // o7: a block that moves into the middle as the pair comes near.
  if (HasGround(shape, 0, 0.5f)) AddMovingObstacle(root, "o7", len * 0.5f);
  return root;
}

// ---- Trampolines ------------------------------------------------------------------------

GameObject* TrampolinePiece(GameObject* holder, const std::string& name, const std::vector<float>& padXs) {
  // Ground before the pads, open space after them: the pads carry the pair over to the next
  // piece, which starts where the jump lands (pad z + TrampolinesSpacing).
  GameObject* root = Obj(name, holder);
  GameObject* points = Obj("Points", root);
  for (float x : {-6.0f, -2.0f, 2.0f, 6.0f})
    for (int k = 0; k < 3; ++k) Obj("p", points, {x, 2.2f + (k == 1 ? 0.6f : 0), 6.8f + 1.5f * k});
  RoadShape shape = RoadShapeFor("1");
  shape.extent = 0.5f;
  shape.meshKey = "tramp";
  auto& meshes = A().roadMeshes;
  if (!meshes.count("tramp")) meshes["tramp"] = BuildRoadMesh(shape);
  GameObject* ground = MeshObj(name, root, meshes["tramp"], A().roadTemplate, {}, Quaternion::identity(), {1, 1, 1.1f});
  ground->AddComponent<MeshCombine>();
  GameObject* row = Obj("Pads", root, {0, 0, 5});
  for (float x : padXs) {
    GameObject* pad = Obj("trampoline", row, {x, 0, 0});
    auto* sj = pad->AddComponent<Spring_Jump>();
    sj->DistThresh = 2.1f;
    pad->AddComponent<tw::Animator>(A().trampolineAnimator);
    MeshObj("frame", pad, A().trampolineFrameMesh, A().trampolineFrame);
    MeshObj("pad", pad, A().trampolineMesh, A().trampoline);
  }
  return root;
}

// ---- Slope pads -------------------------------------------------------------------------

GameObject* SlopePad(GameObject* holder, const std::string& name, const tw::MaterialPtr& mat, float lift) {
  GameObject* root = Obj(name, holder);
  GameObject* pad = Obj("spring_pad", root);
  auto* sj = pad->AddComponent<Spring_Jump>();
  sj->LineChk = true;  // measured from the pair's centre, so the whole ramp launches
  sj->DistThresh = 1.2f;
  sj->InfusedJumpPower = lift;
  GameObject* ramp = MeshObj("ramp", root, A().slopeRampMesh, mat);
  ramp->layer = kGroundLayer;
  // Ground under the ramp: the pair stands on it until the pad launches them.
  ramp->AddComponent<tw::BoxCollider>(Vector3(16.8f, 1.0f, 2.9f), Vector3(0, -0.4f, -0.95f));
  return root;
}

// ---- Arches -----------------------------------------------------------------------------

GameObject* Arch(GameObject* holder, const std::string& name, float scale, float passDistance) {
  GameObject* root = Obj(name, holder, {}, Quaternion::identity(), {scale, scale, scale});
  AddMesh(root, A().archMesh, {A().archGlow, A().archFrame});
  auto* sj = root->AddComponent<Spring_Jump>();
  sj->ArchPoint = true;
  sj->DistThresh = passDistance;
  sj->ArchFx = tw::AnimationCurve({{0, 0, 0, 4}, {0.35f, 1}, {1, 0}});
  root->AddComponent<tw::Animator>(scale == 1 ? A().archAnimator : GameAssets::ArchAnimator(scale));
  GameObject* fx = MeshObj("pass_fx", root, A().archPassMesh, A().archFx, {0, 0, 0.05f});
  fx->SetActive(false);
  return root;
}

// ---- Coin groups ------------------------------------------------------------------------

void AddPickup(GameObject* group, bool diamond, Vector3 p) {
  GameObject* pick = Obj(diamond ? "diamond" : "coin", group, p);
  pick->layer = kObstaclesLayer;
  auto* box = pick->AddComponent<tw::BoxCollider>(Vector3(0.9f, 0.9f, 0.4f));
  box->SetIsTrigger(true);
  GameObject* visual = MeshObj(diamond ? "diamond_mesh" : "coin_mesh", pick, diamond ? A().diamondMesh : A().coinMesh,
                               diamond ? A().diamond : A().coin);
  visual->AddComponent<tw::Animator>(diamond ? A().diamondAnimator : A().coinAnimator);
}

GameObject* CoinGroup(GameObject* holder, const std::string& name, bool diamond, const std::vector<Vector3>& spots) {
  GameObject* root = Obj(name, holder);
  root->AddComponent<AnimPlay_AutoDelay>();
  for (const Vector3& p : spots) AddPickup(root, diamond, {p.x, 0.75f + p.y, p.z});
  return root;
}

/// The coin group patterns, c1 to c52 (list positions 0 to 51).
std::vector<Vector3> CoinPattern(int k) {
  std::vector<Vector3> out;
  const int band = k / 8, n = k % 8;  // eight sizes per pattern kind
  const int count = 3 + n;
  const float step = 1.4f;
  auto row = [&](float z, std::initializer_list<float> xs) {
    for (float x : xs) out.push_back({x, 0, z});
  };
  for (int i = 0; i < count; ++i) {
    const float z = (i - (count - 1) * 0.5f) * step;
    switch (band) {
      case 0: row(z, {0}); break;            // c1-c8: centre line (where the pair crosses)
      case 1: row(z, {-7, 7}); break;        // c9-c16: the rest places
      case 2: row(z, {-3.5f, 3.5f}); break;  // c17-c24: inside the weave
      case 3:                                // c25-c32: the weave itself
        row(z, {5 * std::sin(i * 0.9f), -5 * std::sin(i * 0.9f)});
        break;
      case 4: row(z * 1.4f, {-6, -3, 0, 3, 6}); break;  // c33-c40: full rows across
      case 5: row(z, {-(1.0f + i), 1.0f + i}); break;   // c41-c48: a widening V
      default: {                                        // c49-c52: rings
        const float a = 2 * tw::Mathf::PI * i / count;
        row(std::sin(a) * (1.5f + n), {std::cos(a) * (1.5f + n)});
      }
    }
  }
  return out;
}

// ---- Finish and reward field ------------------------------------------------------------

/// Flat seven-segment digits of `text`, reading along +z, centred at `centre` (world-aligned
/// coordinates of the reward field: x across, z along the run).
void AddDigits(MeshBuilder& mb, const std::string& text, Vector3 centre, float height) {
  // Segments a..g of each digit: bit 0 top, 1 top right, 2 bottom right, 3 bottom, 4 bottom
  // left, 5 top left, 6 middle.
  static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const float w = height * 0.55f, t = height * 0.14f, gap = height * 0.25f;
  const float total = text.size() * w + (text.size() - 1) * gap;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') continue;
    const int seg = kSegments[text[i] - '0'];
    const float x0 = centre.x - total * 0.5f + i * (w + gap);
    auto bar = [&](float cx, float cz, float sx, float sz) {
      mb.Box({x0 + cx, centre.y, centre.z + cz}, {sx, 0.05f, sz});
    };
    const float h2 = height * 0.5f;
    if (seg & 0x01) bar(w * 0.5f, h2, w, t);
    if (seg & 0x02) bar(w, h2 * 0.5f, t, h2);
    if (seg & 0x04) bar(w, -h2 * 0.5f, t, h2);
    if (seg & 0x08) bar(w * 0.5f, -h2, w, t);
    if (seg & 0x10) bar(0, -h2 * 0.5f, t, h2);
    if (seg & 0x20) bar(0, h2 * 0.5f, t, h2);
    if (seg & 0x40) bar(w * 0.5f, 0, w, t);
  }
}

GameObject* RewardField(GameObject* holder) {
  // The field is placed turned 90 degrees about the vertical axis: its local -x runs along the
  // road and its local z across it. Geometry below is laid out along the road and turned back.
  const Quaternion toLocal = Quaternion::Inverse(Quaternion::Euler(0, 90, 0));
  auto local = [&](Vector3 world) { return toLocal * world; };
  GameObject* root = Obj("reward_field", holder);
  const int bonuses[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 120, 140, 160, 180, 200, 250};
  const float pieceLen = 20, width = 18;
  const float total = pieceLen * std::size(bonuses) + 10;
  {  // Ground (merged into the dig surface).
    MeshBuilder mb;
    const int rows = static_cast<int>(total / 10);
    for (int side = -1; side <= 1; side += 2) {
      std::vector<uint32_t> idx;
      for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= 3; ++c) {
          const float x = side * width * 0.5f * c / 3.0f, z = total * r / rows;
          idx.push_back(mb.Add(local({x, 0, z}), {0, 1, 0}, {x / 10, z / 10}));
        }
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c) {
          uint32_t k = idx[static_cast<size_t>(r * 4 + c)];
          mb.Tri(k, k + 4, k + 5, {0, 1, 0});
          mb.Tri(k, k + 5, k + 1, {0, 1, 0});
        }
      mb.Quad(local({side * width * 0.5f, 0, 0}), local({side * width * 0.5f, 0, total}),
              local({side * width * 0.5f, -1.6f, total}), local({side * width * 0.5f, -1.6f, 0}),
              local({static_cast<float>(side), 0, 0}), {0.95f, 0.76f, 0.7f, 1});
    }
    GameObject* ground = MeshObj("reward_field", root, mb.Make("RewardGround"), A().roadTemplate);
    ground->AddComponent<MeshCombine>();
  }
  for (size_t k = 0; k < std::size(bonuses); ++k) {
    const float z0 = k * pieceLen;
    const std::string label = std::to_string(bonuses[k]);
    GameObject* piece = Obj("fin_" + label, root, local({0, 0, z0 + pieceLen * 0.5f}));
    piece->layer = kObstaclesLayer;
    piece->AddComponent<tw::BoxCollider>(Abs(local({width, 0.2f, pieceLen})), Vector3(0, -0.05f, 0));
    MeshBuilder stripe;
    stripe.Box(local({0, 0.02f, 0}), Abs(local({width - 0.4f, 0.04f, pieceLen - 0.4f})));
    MeshObj("stripe", piece, stripe.Make("Stripe", false), A().rewardStripes[k % A().rewardStripes.size()]);
    MeshBuilder digits;
    AddDigits(digits, label, {0, 0.06f, 0}, 7.0f);
    for (auto& p : digits.v) p = toLocal * p;
    for (auto& q : digits.n) q = toLocal * q;
    MeshObj("digits", piece, digits.Make("Digits", false), A().rewardDigits);
  }
  // Rails and posts in the reward colour along both sides.
  MeshBuilder rails;
  for (int side = -1; side <= 1; side += 2) {
    rails.Box({side * (width * 0.5f + 0.4f), 0.4f, total * 0.5f}, {0.5f, 0.5f, total});
    for (float z = 0; z <= total; z += 10) rails.Box({side * (width * 0.5f + 0.4f), 0.9f, z}, {0.7f, 1.8f, 0.7f});
  }
  for (auto& p : rails.v) p = toLocal * p;
  for (auto& q : rails.n) q = toLocal * q;
  MeshObj("rails", root, rails.Make("RewardRails", false), A().envirReward);
  return root;
}

GameObject* FinishPad(GameObject* holder) {
  GameObject* root = Obj("fin_pad", holder);
  GameObject* jump = Obj("finish_jump", root);
  jump->AddComponent<Spring_Jump>();
  MeshObj("strip", jump, A().finishPadMesh, A().finishPad, {0, 0, -1});
  // A banner over the finish line.
  MeshBuilder posts;
  posts.Box({-8.9f, 2.6f, 0}, {0.45f, 5.2f, 0.45f});
  posts.Box({8.9f, 2.6f, 0}, {0.45f, 5.2f, 0.45f});
  MeshObj("posts", root, posts.Make("FinishPosts", false), A().trampolineFrame);
  // The banner turns to face the camera as the pair comes in.
  MeshObj("banner", root, A().cube, A().finishPad, {0, 5.0f, 0}, Quaternion::identity(), {18.2f, 1.1f, 0.2f})
      ->AddComponent<LookAt_Cam>();
  return root;
}

GameObject* Particles(GameObject* parent, const std::string& name, const tw::MaterialPtr& mat) {
  GameObject* g = Obj(name, parent);
  auto* ps = g->AddComponent<tw::ParticleSystem>();
  ps->SetSharedMaterial(mat);
  return g;
}

GameObject* FinishEffect(GameObject* holder) {
  GameObject* root = Obj("finish_fx", holder);
  auto* ps = Particles(root, "burst", A().finishFx)->GetComponent<tw::ParticleSystem>();
  ps->loop = false;
  ps->duration = 1.5f;
  ps->rateOverTime = 0;
  ps->bursts = {{0, 40}};
  ps->startLifetime = {0.6f, 1.2f};
  ps->startSpeed = {4, 9};
  ps->startSize = {0.3f, 0.8f};
  ps->shapeType = tw::ParticleSystemShapeType::Hemisphere;
  ps->shapeRadius = 0.5f;
  ps->gravityModifier = 0.6f;
  ps->simulationSpace = tw::ParticleSystemSimulationSpace::World;
  ps->colorOverLifetimeEnabled = true;
  ps->colorOverLifetimeStart = {1, 1, 1, 1};
  ps->colorOverLifetimeEnd = {1, 1, 1, 0};
  return root;
}

// ---- Environment ------------------------------------------------------------------------

GameObject* EnvirPanel(GameObject* holder, const std::string& name, int variant) {
  // 50 x 50 at scale 1; placed at scale 4 so one panel covers 200 x 200 of the valley far below.
  // Terrain and rock spires take the level's environment colour and fade into its fog; clouds
  // off to the sides take the sky border colour.
  GameObject* root = Obj(name, holder, {}, Quaternion::identity(), {4, 4, 4});
  MeshObj("terrain", root, A().envirPanelMesh, A().envir);
  const float spots[][3] = {{-18, -14, 9}, {17, 6, 12}, {-9, 19, 7}, {21, -20, 6}, {-22, 2, 10}, {6, -22, 8}};
  for (int i = 0; i < 6; ++i) {
    if ((i + variant) % 3 == 2) continue;
    const float h = spots[i][2] * (variant ? 1.2f : 1.0f) + 10;
    MeshObj("spire", root, A().envirPillarMesh, A().envir, {spots[i][0], 0, spots[i][1]},
            Quaternion::Euler(0, 25.0f * i, 0), {2.2f, h, 2.2f});
  }
  const float clouds[][4] = {{-24, 30, -8, 1.0f}, {25, 27, 12, 1.3f}, {-26, 25, 18, 0.8f}, {23, 31, -16, 0.9f}};
  for (int i = 0; i < 4; ++i) {
    if ((i + variant) % 4 == 3) continue;
    GameObject* cloud = Obj("cloud", root, {clouds[i][0], clouds[i][1], clouds[i][2]});
    const float s = clouds[i][3];
    MeshObj("puff", cloud, A().lowSphere, A().envirSkyBorder, {}, Quaternion::identity(), {9 * s, 3 * s, 6 * s});
    MeshObj("puff", cloud, A().lowSphere, A().envirSkyBorder, {3 * s, 0.8f * s, 1 * s}, Quaternion::identity(),
            {6 * s, 3.5f * s, 5 * s});
    MeshObj("puff", cloud, A().lowSphere, A().envirSkyBorder, {-3.5f * s, 0.4f * s, -1 * s}, Quaternion::identity(),
            {5 * s, 2.6f * s, 4 * s});
  }
  return root;
}

/// A panel of the start strip: lanterns on posts beyond both edges of the road, rising along
/// the panel's 10 units from its pivot, so that a turned copy falls back in mirror image.
GameObject* StripPanel(GameObject* holder, const std::string& name, float lift) {
  GameObject* root = Obj(name, holder);
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 3; ++k) {
      const float h = 1.2f + lift + 0.9f * k;
      const Vector3 at{side * 11.5f, 0, 1.5f + 3.2f * k};
      MeshObj("post", root, A().cube, A().trampolineFrame, at + Vector3(0, h * 0.5f - 1, 0), Quaternion::identity(),
              {0.35f, h, 0.35f});
      MeshObj("lantern", root, A().lowSphere, A().envirSkyBorder, at + Vector3(0, h - 0.8f, 0), Quaternion::identity(),
              {0.8f, 0.8f, 0.8f});
    }
  return root;
}

/// The strip of lantern panels along the start of every level, laid out once by a spawner.
void BuildStartStrip(GameObject* holder) {
  GameObject* strip = Obj("StartStrip", nullptr);
  auto* spawner = strip->AddComponent<Spawner>();
  spawner->pBG_Pannels = {StripPanel(holder, "strip_low", 0), StripPanel(holder, "strip_high", 0.6f)};
}

}  // namespace

void BuildLevelTemplates(GameManager& gm, GameObject* holder) {
  GameAssets& a = A();

  for (const std::string& name : GameManager::roadNames())
    gm.pBG_Pannels.emplace_back(name == "reward_field" ? RewardField(holder) : RoadPiece(holder, name));

  gm.pTrampolines.emplace_back(TrampolinePiece(holder, "t1", {-6, -2, 2, 6}));
  gm.pTrampolines.emplace_back(TrampolinePiece(holder, "t2", {-6.5f, 6.5f}));

  gm.pSlopeJump.emplace_back(SlopePad(holder, "spring_slope1", a.slopePad, 0));
  gm.pSlopeJump.emplace_back(SlopePad(holder, "spring_slope2", a.trampoline, 2));

  gm.pFinish.emplace_back(FinishPad(holder));
  gm.pFinish.emplace_back(FinishEffect(holder));
  // pFinish element 2, the bonus popup, is made with the interface.

  gm.pArch.emplace_back(Arch(holder, "arch", 1.0f, 1.6f));
  gm.pArch.emplace_back(Arch(holder, "arch_a2", 1.6f, 2.6f));
  gm.Arch_Def = a.archDef;
  gm.Arch_Pass = a.archPass;

  for (int k = 0; k < 52; ++k)
    gm.pCoins.emplace_back(CoinGroup(holder, "c" + std::to_string(k + 1), false, CoinPattern(k)));
  gm.pCoins.emplace_back(CoinGroup(holder, "coins_tramp", false, {{0, 0, 0}}));  // element 52
  const std::vector<std::vector<Vector3>> diamonds = {
      {{0, 0, 0}},
      {{-7, 0, 0}, {7, 0, 0}},
      {{-3.5f, 0, 0}, {3.5f, 0, 0}},
      {{-5, 0, 0}, {0, 0, 0}, {5, 0, 0}},
      {{0, 0, -1.5f}, {0, 0, 0}, {0, 0, 1.5f}},
      {{-7, 0, -2}, {7, 0, -2}, {-7, 0, 0}, {7, 0, 0}, {-7, 0, 2}, {7, 0, 2}}};
  for (size_t k = 0; k < diamonds.size(); ++k)
    gm.pCoins.emplace_back(CoinGroup(holder, "diamond" + std::to_string(k + 1), true, diamonds[k]));

  gm.pEnvir_Pannels.emplace_back(EnvirPanel(holder, "envir_a", 0));
  gm.pEnvir_Pannels.emplace_back(EnvirPanel(holder, "envir_b", 1));

  // Colour sets and the materials they recolour.
  gm.bg_Colors = a.bgColors;
  gm.envirSkyB_Colors = a.skyBorderColors;
  gm.envir_Colors = a.envirColors;
  gm.EnvirMat = a.envir;
  gm.EnvirMat_SkyBorder = a.envirSkyBorder;
  gm.EnvirMat_rew = a.envirReward;
  gm.DigSurface_Mat = a.digSurface;

  // The template dig surface whose records every level's surface shares, and the dig brush.
  GameObject* surface = Obj("DigSurfaceTemplate", holder);
  auto* trevalon = surface->AddComponent<Trevalon_Object>();
  trevalon->tvl_UseGPUbasedType = false;
  trevalon->tvl_trackParamsCPUbased = std::make_shared<TrackParams_CPUbased>();
  trevalon->tvl_trackParamsGPUbased = std::make_shared<TrackParams_GPUbased>();
  gm.rTrevalon = trevalon;
  GameObject* brush = Obj("DigBrushTemplate", holder);
  gm.rClip = brush->AddComponent<RuntimeCircleClipper>();

  // Small templates used by the run: splashes, broken shells, confetti, the end camera.
  GameObject* splash = Obj("splash", holder);
  MeshObj("decal", splash, a.splashMesh, a.splash);
  gm.pSplashLand = splash;
  for (int which = 1; which <= 2; ++which) {
    GameObject* broken = Obj("BrokenSphere" + std::to_string(which), holder);
    for (int i = 0; i < 8; ++i) {
      const float ang = i * 0.785f;
      // The pieces of a broken shell tremble where they lie.
      MeshObj("shard", broken, a.brokenShard, a.brokenShell,
              {std::cos(ang) * 0.35f, 0.1f * (i % 3), std::sin(ang) * 0.35f},
              Quaternion::Euler(30.0f * i, 45.0f * i, 0))
          ->AddComponent<RandomRotate>()
          ->range = 1.5f;
    }
    (which == 1 ? gm.BrokenSphere1 : gm.BrokenSphere2) = broken;
  }
  gm.CrackTex = a.crackTexture;
  GameObject* confetti = Obj("confetti", holder);
  {
    auto* ps = Particles(confetti, "pieces", a.confetti)->GetComponent<tw::ParticleSystem>();
    ps->loop = false;
    ps->duration = 3;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 120}};
    ps->startLifetime = {2, 3};
    ps->startSpeed = {3, 7};
    ps->startSize = {0.12f, 0.25f};
    ps->startColor = {Color::FromHex(0xFF5C9D), Color::FromHex(0x3DD6FF)};
    ps->gravityModifier = 0.25f;
    ps->shapeType = tw::ParticleSystemShapeType::Cone;
    ps->shapeAngle = 40;
    ps->angularVelocity = {-180, 180};
    ps->transform()->SetLocalRotation(Quaternion::Euler(-90, 0, 0));
    // The copy goes under the interface camera: the emitter settles below the view's centre.
    ps->gameObject()->AddComponent<TransformSet>()->Pos = {0, -1.4f, 0.5f};
  }
  gm.pConfettiCam = confetti;
  GameObject* endCam = Obj("EndCamera", holder, {0, 8.5f, -13}, Quaternion::Euler(24, 0, 0));
  endCam->AddComponent<tw::Camera>()->fieldOfView = 62;
  endCam->GetComponent<tw::Camera>()->SetEnabled(false);
  gm.pEndCam.emplace_back(endCam);

  BuildStartStrip(holder);
}

}  // namespace scene
