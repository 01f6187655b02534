// What sets each painter off, and what it queues.
#include <gtest/gtest.h>

#include <set>

#include "PaintRig.h"
#include "paint/CollisionPainter.h"
#include "paint/PaintExample.h"
#include "paint/ParticlePainter.h"
#include "paint/RayPainter.h"
#include "platform/base/Application.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace paint_test {
namespace {

// Random gets a fixed seed, so the channels drawn at random are the same on each run. Input is
// reset on both sides of a test, because a button or key left down by one test would otherwise
// still count as held in the next.
struct PaintersTest : testing::Test {
  PaintersTest() {
    Application::SetAssetPath(TW_ASSET_DIR);
    Random::InitState(3);
    Input::Reset();
  }
  ~PaintersTest() override { Input::Reset(); }
  Engine engine;
  void Frame() { engine.Frame(1.0 / 30); }
  /// A target whose batches do not run, so that the queue shows everything painted.
  PaintTarget* HeldTarget(const char* name, Vector3 at) {
    // The frame comes before the switch-off, so the target has been through one enabled frame
    // before it is held.
    PaintTarget* t = MakeTarget(name, at);
    Frame();
    t->SetEnabled(false);
    return t;
  }
  static std::set<int> Channels(const PaintTarget& t) {
    std::set<int> out;
    // The four mask components are read as an array starting at x, and a component above 0.5
    // counts as that channel. The result is the union over the queue, so it tells which channels
    // occur but not how often.
    for (const Splat& s : t.splatQueue)
      for (int c = 0; c < 4; ++c)
        if ((&s.channelMask.x)[c] > 0.5f) out.insert(c);
    return out;
  }
};

TEST_F(PaintersTest, CollisionPainterPaintsEveryContactOnAPaintTarget) {
  PaintTarget* t = HeldTarget("square", {0, 0, 0});
  auto* plainBox = MakeCollider("plain box", {5, 0, 0});
  GameObject* ball = GameObject::Create("ball");
  auto* painter = ball->AddComponent<CollisionPainter>();
  painter->brush = SquareBrush(1, 0.5f);
  Collider* onTarget = t->gameObject()->GetComponent<Collider>();
  Collision c;
  // Three of the four contacts lie on the target and one on the plain box, so a callback that
  // paints each contact on a target queues exactly 3 splats. The box sits between the others to
  // show that a contact without a target is passed over and does not end the loop.
  for (Collider* other : {onTarget, onTarget, plainBox, onTarget}) {
    ContactPoint p;
    p.point = {0.1f * static_cast<float>(c.contacts.size()), 0, 0};
    p.normal = {0, 1, 0};
    p.otherCollider = other;
    c.contacts.push_back(p);
  }
  struct Case {
    const char* what;
    void (CollisionPainter::*callback)(const Collision&);
    size_t queued;
  } cases[] = {{"contact begins", &CollisionPainter::OnCollisionEnter, 3},
               {"contact lasts, every step", &CollisionPainter::OnCollisionStay, 6},
               {"again", &CollisionPainter::OnCollisionStay, 9},
               {"contact ends", &CollisionPainter::OnCollisionExit, 9}};
  // The queue is not cleared between rows, so the expected numbers are running totals: 3, then 6,
  // then 9, and still 9 after the exit callback, which paints nothing.
  for (const Case& k : cases) {
    (painter->*k.callback)(c);
    EXPECT_EQ(t->splatQueue.size(), k.queued) << k.what;
  }
  // This must come before RandomChannel is switched on: up to here the brush's own channel 1 is
  // the only one used.
  EXPECT_EQ(Channels(*t), std::set<int>{1});
  painter->RandomChannel = true;
  // Twenty calls with 3 painting contacts add 60 splats to the 9 already queued, enough draws for
  // each of the four channels to turn up.
  for (int i = 0; i < 20; ++i) painter->OnCollisionStay(c);
  EXPECT_EQ(Channels(*t), (std::set<int>{0, 1, 2, 3})) << "each contact draws its own channel from 0 to 3";
}

TEST_F(PaintersTest, RayPainterCastsInWorldAxesAgainstItsLayersEveryFrame) {
  PaintTarget* t = HeldTarget("square", {0, 0, 0});
  // The pen stands at height 0.5 above a square at height 0. A ray of length 1 reaches it, one of
  // 0.4 stops at 0.1, and lowering the start by 0.3 puts it at 0.2, from where 0.4 is enough.
  // CollisionLayers is a bit mask: 1 is layer 0, where the target is, and ~1 is every other layer.
  struct Case {
    const char* what;
    int layers;
    Vector3 offset, turn;
    float length;
    size_t perFrame;
  } cases[] = {
      {"no layer (the default)", 0, {}, {}, 1, 0},
      {"the target's layer", 1, {}, {}, 1, 1},
      {"other layers only", ~1, {}, {}, 1, 0},
      {"too short", 1, {}, {}, 0.4f, 0},
      {"the offset lowers the start", 1, {0, -0.3f, 0}, {}, 0.4f, 1},
      {"turning the object leaves the ray pointing down", 1, {}, {90, 0, 0}, 1, 1},
      {"the offset moves the start off the square", 1, {3, 0, 0}, {0, 0, 45}, 1, 0},
  };
  for (const Case& c : cases) {
    GameObject* pen = GameObject::Create("pen");
    pen->transform()->SetPosition({0.2f, 0.5f, 0.2f});
    pen->transform()->SetEulerAngles(c.turn);
    auto* painter = pen->AddComponent<RayPainter>();
    painter->brush = SquareBrush(0, 0.2f);
    painter->CollisionLayers = c.layers;
    painter->OffsetStart = c.offset;
    painter->RayLenght = c.length;
    // The held target never draws its splats, so those of the previous case have to be cleared
    // before counting.
    t->splatQueue.clear();
    Frame();
    Frame();
    EXPECT_EQ(t->splatQueue.size(), 2 * c.perFrame) << c.what;
    if (c.perFrame > 0) {
      EXPECT_NEAR(painter->lastHit.point.y, 0.0f, 1e-5f) << c.what;
      // Rotated 45 degrees about the vertical: the projector's x axis lies diagonally.
      Matrix4x4 toWorld = t->splatQueue.front().splatMatrix.Inverse();
      // The inverse of the splat matrix leads from the projector's space to the world. The axis is
      // normalised because the matrix also carries the splat's size; a turn of 45 degrees then
      // gives (0.707, 0, -0.707).
      Vector3 x = toWorld.MultiplyVector({1, 0, 0}).Normalized();
      EXPECT_NEAR(x.x, std::sqrt(0.5f), 1e-4f) << c.what;
      EXPECT_NEAR(x.z, -std::sqrt(0.5f), 1e-4f) << c.what;
    }
    // The pen goes at once, since it would otherwise keep painting during the frames of the next
    // case.
    DestroyImmediate(pen);
  }
}

TEST_F(PaintersTest, ParticlePainterPaintsEveryDropOfAReportInOneChannel) {
  PaintTarget* t = HeldTarget("square", {0, 0, 0});
  GameObject* rain = GameObject::Create("rain");
  rain->transform()->SetPosition({0, 1, 0});
  auto* ps = rain->AddComponent<ParticleSystem>();
  // With automatic play off, the drops handed to Emit are the only ones.
  ps->playOnAwake = false;
  ps->simulationSpace = ParticleSystemSimulationSpace::World;
  ps->shapeType = ParticleSystemShapeType::Box;
  // The box has no height and the start speed is 0, so all drops fall from the same level under
  // gravity alone and land in the same step. That is what makes them one report.
  ps->shapeBoxSize = {1, 0, 1};
  ps->startSpeed = 0.0f;
  ps->startLifetime = 10.0f;
  ps->gravityModifier = 1.0f;
  ps->collisionEnabled = true;
  // A loss of 1 takes the whole lifetime at the first hit. A drop therefore cannot bounce and
  // paint twice, and the particle count falls to 0, which ends the loops below.
  ps->collisionLifetimeLoss = 1.0f;
  ps->sendCollisionMessages = true;
  auto* painter = rain->AddComponent<ParticlePainter>();
  painter->brush = SquareBrush(0, 0.2f);
  painter->RandomChannel = true;
  Frame();  // the painter takes its particle system
  ASSERT_TRUE(painter->particles);
  std::vector<std::set<int>> reports;
  for (int round = 0; round < 8; ++round) {
    t->splatQueue.clear();
    ps->Emit(6);
    // The limit of 60 steps is 2 seconds, well under the lifetime of 10, so drops that are gone by
    // then went by collision and not by age.
    for (int i = 0; i < 60 && ps->particleCount() > 0; ++i) ps->Simulate(1.0f / 30);
    ASSERT_EQ(t->splatQueue.size(), 6u) << "all six drops land together and each paints";
    reports.push_back(Channels(*t));
    EXPECT_EQ(reports.back().size(), 1u) << "one channel for the whole report";
    EXPECT_LE(*reports.back().rbegin(), 1) << "channels 0 and 1 only";
  }
  std::set<int> all;
  // A single report shows one channel only, so it takes the union over eight rounds to show that
  // both are drawn.
  for (const auto& r : reports) all.insert(r.begin(), r.end());
  EXPECT_EQ(all, (std::set<int>{0, 1}));
  // A drop on something that is no paint target paints nothing.
  MakeCollider("plain", {10, 0, 0});
  rain->transform()->SetPosition({10, 1, 0});
  t->splatQueue.clear();
  ps->Emit(3);
  for (int i = 0; i < 60 && ps->particleCount() > 0; ++i) ps->Simulate(1.0f / 30);
  EXPECT_TRUE(t->splatQueue.empty());
}

struct ExampleRig {
  InputSystem input;
  Camera* cam = nullptr;
  PaintExample* example = nullptr;
  // The default angles turn the camera at height 5 straight down, so the middle of the screen
  // looks at the origin, where the click test puts its square.
  explicit ExampleRig(Engine& engine, Vector3 euler = {90, 0, 0}) {
    engine.AddSystem(&input);
    GameObject* go = GameObject::Create("Main Camera");
    // The cursor operations find their camera through this tag.
    go->tag = "MainCamera";
    go->transform()->SetPosition({0, 5, 0});
    go->transform()->SetEulerAngles(euler);
    cam = go->AddComponent<Camera>();
    example = go->AddComponent<PaintExample>();
  }
};

TEST_F(PaintersTest, PaintExampleClickModes) {
  PaintTarget* t = HeldTarget("square", {0, 0, 0});
  ExampleRig rig(engine);
  PaintExample* ex = rig.example;
  Frame();
  ASSERT_TRUE(ex->brush.splatTexture) << "the built-in splats atlas";
  EXPECT_EQ(ex->brush.splatsX, 4);
  Vector2 centre{static_cast<float>(rig.cam->pixelWidth()) / 2, static_cast<float>(rig.cam->pixelHeight()) / 2};
  // The press is queued before the first frame and the release before one extra frame. The button
  // is thus down for exactly `frames` frames, and the extra one sees it already up and paints
  // nothing.
  auto hold = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      if (i == 0) Input::Queue({InputEvent::Kind::MouseDown, 0, centre});
      Frame();
    }
    Input::Queue({InputEvent::Kind::MouseUp, 0, centre});
    Frame();
  };
  hold(3);
  EXPECT_EQ(t->splatQueue.size(), 3u) << "every frame while held";
  ex->SingleShotClick = true;
  t->splatQueue.clear();
  hold(3);
  hold(2);
  // The two presses last 5 frames together, yet give 2 splats.
  EXPECT_EQ(t->splatQueue.size(), 2u) << "once per press";
  ex->SingleShotClick = false;
  ex->IndexBrush = true;
  ex->brush.splatIndex = -1;
  hold(1);
  EXPECT_EQ(ex->brush.splatIndex, 0) << "a random tile first, then tile 0";
  ex->brush.splatIndex = 15;
  // The atlas has tiles 0 to 15. The first held frame steps from 15 to 0 and the second from 0 to
  // 1.
  hold(2);
  EXPECT_EQ(ex->brush.splatIndex, 1) << "past the last tile it wraps to 0 and goes on";
  // The digit keys choose the channel; random channel overrides them every frame.
  ex->IndexBrush = false;
  Input::Queue({InputEvent::Kind::KeyDown, 0, {}, 0, KeyCode::Alpha2});
  Frame();
  EXPECT_EQ(ex->brush.splatChannel, 1);
  Input::Queue({InputEvent::Kind::KeyDown, 0, {}, 0, KeyCode::Alpha5});
  Frame();
  // The channel is the digit minus one, so 5 gives 4, one past the four channels of the mask.
  EXPECT_EQ(ex->brush.splatChannel, 4) << "erase";
}

TEST_F(PaintersTest, PaintExampleFliesItsCamera) {
  ExampleRig rig(engine, {-30, 20, 0});  // tilted upward: an angle about x above 270
  PaintExample* ex = rig.example;
  Frame();
  EXPECT_NEAR(ex->yaw, 20.0f, 1e-3f);
  // An angle of -30 reads back as 330, and the pitch is its negative.
  EXPECT_NEAR(ex->pitch, -330.0f, 1e-3f);
  Transform* tr = ex->transform();
  Vector3 start = tr->Position();
  Input::Queue({InputEvent::Kind::Wheel, 0, {}, 2});
  Frame();
  EXPECT_NEAR((tr->Position() - start).Magnitude(), 1.0f, 1e-4f) << "5 x the wheel axis (0.2)";
  Input::Queue({InputEvent::Kind::MouseDown, 1, {100, 100}});
  Input::Queue({InputEvent::Kind::MouseMove, 0, {110, 100}});
  Frame();
  // The mouse moved only sideways, so the jump from -330 to -90 comes from the clamp alone.
  EXPECT_EQ(ex->pitch, -90.0f) << "the first look clamps the pitch";
  EXPECT_GT(ex->yaw, 20.0f);
  // Looking and moving only while the right button is held.
  Vector3 before = tr->Position();
  // The right button is still down from the look above, which lets W move the camera.
  Input::Queue({InputEvent::Kind::KeyDown, 0, {}, 0, KeyCode::W});
  Frame();
  EXPECT_GT((tr->Position() - before).Magnitude(), 0.1f);
  Input::Queue({InputEvent::Kind::MouseUp, 1, {110, 100}});
  Frame();
  // The position is taken after the frame that handles the release. W is never released, so a
  // camera that stays put here does so because of the button.
  before = tr->Position();
  Frame();
  EXPECT_EQ(tr->Position(), before) << "W alone does nothing without the right button";
}

}  // namespace
}  // namespace paint_test
