// The track emitter: its filters, the surface lookup, routing to either path, events, the
// speed estimate, the interval, screen rays through the pointer, and its error cases.
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "tracks/Trevalon_Track.h"
#include "tracks/gl/TracksRig.h"

namespace tw::test {
namespace {

// Drives the track emitter through passes of f_DetectSurface, called directly or run by engine
// frames, and checks what it leaves behind. A test builds a surface with the rig, puts an emitter
// above it and reads the outcome from two event counters, the surface's vertices or canvas pixels,
// or the emitter's own fields. Tests that call a pass directly set tvl_speed by hand where the
// speed matters, because no frame has run to estimate it. Layer state such as Event_Enter carries
// over from pass to pass, so the order of passes within a test matters.
class EmitterTest : public TracksTest {
 protected:
  /// An emitter 1 above `pos` with one downward layer, passes only when asked.
  Trevalon_Track* Emitter(Vector3 pos, int& detected, int& exited) {
    GameObject* go = GameObject::Create("emitter");
    go->transform()->SetPosition(pos + Vector3(0, 1, 0));
    auto* e = go->AddComponent<Trevalon_Track>();
    // With both switches off, engine frames run no pass by themselves, so the counters change only
    // through passes a test asks for.
    e->tvl_AlwaysCheckSurface = false;
    e->tvl_UseInterval = false;
    tvl_TrackLayer L;
    L.tvl_TrackName = "wheel";
    L.tvl_TrackSize = 0.5f;
    L.tvl_TrackGraphic = SolidTexture({0, 0, 0, 1});
    L.tvl_EnableEvents = true;
    e->TrackLayer.push_back(std::move(L));
    // Functions added at run time stay with the event they were added to (copies lose them).
    e->TrackLayer[0].tvl_Event_SurfaceDetected.AddListener([&detected] { ++detected; });
    // Both listeners hold references to the caller's counters, so the counters must outlive the
    // last pass of this emitter.
    e->TrackLayer[0].tvl_Event_SurfaceExit.AddListener([&exited] { ++exited; });
    return e;
  }
  // Compares the vertex lists exactly, so the smallest shift of one vertex counts as a press. Both
  // lists must be filled first, as VertexSurface does, and originalVertices must be at least as
  // long as storedVertices.
  static bool Pressed(Trevalon_Object* s) {
    const auto& rec = *s->tvl_trackParamsCPUbased;
    for (size_t i = 0; i < rec.storedVertices.size(); ++i)
      if (!(rec.storedVertices[i] == rec.originalVertices[i])) return true;
    return false;
  }
};

TEST_F(EmitterTest, TagAndSpeedFiltersDecideWhetherAHitMakesATrack) {
  // The speed limits are exclusive at both ends: 1 and 100 are refused while 99.99 passes. Without
  // limits even a speed of 0 is accepted.
  struct Case {
    const char* name;
    bool allObjects;
    const char* required;
    const char* surfaceTag;
    bool speedLimits;
    float speed;
    bool accepted;
  } cases[] = {
      {"any object", true, "", "Untagged", true, 5, true},
      {"tag matches", false, "Mud", "Mud", true, 5, true},
      {"tag differs", false, "Mud", "Snow", true, 5, false},
      {"speed at the minimum", true, "", "Untagged", true, 1, false},
      {"speed at the maximum", true, "", "Untagged", true, 100, false},
      {"speed inside", true, "", "Untagged", true, 99.99f, true},
      {"slow without limits", true, "", "Untagged", false, 0, true},
  };
  for (const Case& c : cases) {
    // Each row stamps a ground at the same place, so it gets an engine of its own and does not
    // meet the surfaces of earlier rows.
    Engine fresh;
    Trevalon_Object* s = VertexSurface("ground", {0, 0, 0});
    s->gameObject()->tag = c.surfaceTag;
    int detected = 0, exited = 0;
    Trevalon_Track* e = Emitter({0.3f, 0, 0.3f}, detected, exited);
    tvl_TrackLayer& L = e->TrackLayer[0];
    L.tvl_AllObjectsAllowed = c.allObjects;
    L.tvl_AllowedWithTag = c.required;
    L.tvl_UseSpeedLimits = c.speedLimits;
    L.Event_Enter = true;  // inside: a refused hit raises the exit event
    e->tvl_speed = c.speed;
    e->f_DetectSurface();
    EXPECT_EQ(Pressed(s), c.accepted) << c.name;
    EXPECT_EQ(exited, c.accepted ? 0 : 1) << c.name;
    // The hit point is stored only for an accepted hit. The emitter stands off the origin so that
    // a stored hit differs from a zero vector.
    EXPECT_EQ(e->tvl_HitLocationHistory == Vector3(0.3f, 0, 0.3f), c.accepted)
        << c.name << ": " << ::testing::PrintToString(e->tvl_HitLocationHistory);
  }
}

TEST_F(EmitterTest, TheSurfaceIsFoundOnTheHitObjectItsParentOrItsRoot) {
  // root (surface?) > a > b > collider: the collider's parent and the root are looked at.
  struct Case {
    const char* name;
    int surfaceAt;  // 0 collider, 1 its parent, 2 two up (not the root), 3 the root
    bool found;
  } cases[] = {{"on the collider", 0, true}, {"on the parent", 1, true}, {"two up", 2, false}, {"the root", 3, true}};
  for (const Case& c : cases) {
    Engine fresh;
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", a->transform());
    GameObject* hit = Plane("hit", {0, 0, 0}, 4, 3, Material::Create("Standard", "m"));
    hit->transform()->SetParent(b->transform());
    // Indexed by surfaceAt, so the order must follow the numbering given in Case.
    GameObject* holders[] = {hit, b, a, root};
    auto* s = holders[c.surfaceAt]->AddComponent<Trevalon_Object>();
    // The hierarchy holds a single surface, so any result other than s means that it was not
    // found.
    EXPECT_EQ(Trevalon_Track::FindSurface(hit) == s, c.found) << c.name;
  }
}

TEST_F(EmitterTest, EachPathGetsItsOwnKindOfTrack) {
  Trevalon_Object* canvas = CanvasSurface("canvas", {0, 0, 0}, 64, 64);
  // Both planes are 4 wide, spanning x from -2 to 2 and from 8 to 12, so neither emitter can hit
  // the other's surface.
  Trevalon_Object* vertices = VertexSurface("vertices", {10, 0, 0});
  int d = 0, x = 0;
  Trevalon_Track* overCanvas = Emitter({0.5f, 0, 0.5f}, d, x);
  overCanvas->TrackLayer[0].tvl_TrackSize = 8;
  overCanvas->tvl_speed = 5;
  overCanvas->f_DetectSurface();
  // Hit at (0.5, 0.5) on a plane 4 wide: texture coordinate (0.625, 0.625), pixel (40, 24).
  Readback px = Read(canvas);
  EXPECT_FLOAT_EQ(px.At(40, 24), 0);
  // Ten pixels left of the stamp's centre the canvas still has its fill tone of 0.5, which an
  // 8-bit channel stores as 128/255.
  EXPECT_NEAR(px.At(30, 24), 128.0f / 255, 0.01f);
  Trevalon_Track* overVertices = Emitter({10, 0, 0}, d, x);
  overVertices->tvl_speed = 5;
  overVertices->f_DetectSurface();
  EXPECT_TRUE(Pressed(vertices));
  const auto& rec = *vertices->tvl_trackParamsCPUbased;
  // Grid lays vertices out row by row, so in the 9 x 9 grid the centre is 4 * 9 + 4 = 40.
  EXPECT_NEAR(rec.storedVertices[40].y, -0.5f, 1e-4f);  // the centre vertex, by the layer's size
}

TEST_F(EmitterTest, EnterAndExitEventsOncePerEntryOrDetectedEveryPass) {
  VertexSurface("ground", {0, 0, 0});
  int detected = 0, exited = 0;
  Trevalon_Track* e = Emitter({0, 0, 0}, detected, exited);
  e->tvl_speed = 5;
  // The first pass sets Event_Enter, which keeps the next two from raising the event again.
  for (int i = 0; i < 3; ++i) e->f_DetectSurface();
  EXPECT_EQ(detected, 1);
  e->transform()->SetPosition({20, 1, 0});  // off the surface
  e->f_DetectSurface();
  // The first pass off the surface clears Event_Enter, so this second one raises no further exit.
  e->f_DetectSurface();
  EXPECT_EQ(exited, 1);
  EXPECT_FALSE(e->TrackLayer[0].Event_Enter);
  e->TrackLayer[0].tvl_Event_UpdateEventEveryFrame = true;
  e->transform()->SetPosition({0, 1, 0});
  for (int i = 0; i < 3; ++i) e->f_DetectSurface();
  e->transform()->SetPosition({20, 1, 0});
  e->f_DetectSurface();
  // One detection from the first entry plus one for each of the three passes in the every-pass
  // mode.
  EXPECT_EQ(detected, 4);
  EXPECT_EQ(exited, 1) << "the every-pass mode raises no exit";
}

TEST_F(EmitterTest, TheSpeedEstimateReadsTwiceTheSpeedAndAFrameOfNoTimeHoldsIt) {
  VertexSurface("ground", {0, 0, 0});
  int d = 0, x = 0;
  Trevalon_Track* e = Emitter({-1.5f, 0, 0}, d, x);
  engine.Frame(1.0 / 30);  // starts: the trailing position is the object's
  // Sixty steps of 0.05 go from x = -1.5 to 1.5, which stays over the ground and gives the
  // estimate time to settle.
  for (int f = 0; f < 60; ++f) {
    e->transform()->SetPosition(e->transform()->Position() + Vector3(0.05f, 0, 0));  // 1.5 per second
    engine.Frame(1.0 / 30);
  }
  EXPECT_NEAR(e->tvl_speed, 3.0f, 0.02f);
  // The estimate is rounded to two decimals, so a hundred times its value is a whole number.
  EXPECT_FLOAT_EQ(e->tvl_speed * 100, std::nearbyint(e->tvl_speed * 100));
  float before = e->tvl_speed;
  Time::SetTimeScale(0);
  // The object moves although no time passes, so an estimate that still took in this frame would
  // change or divide by zero.
  e->transform()->SetPosition(e->transform()->Position() + Vector3(0.05f, 0, 0));
  engine.Frame(1.0 / 30);
  Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(e->tvl_speed, before);
  // Standing still: no move direction, and smart rotation gives 0.
  Trevalon_Track* still = Emitter({0, 0, 0}, d, x);
  engine.Frame(1.0 / 30);
  engine.Frame(1.0 / 30);
  EXPECT_EQ(still->GetMoveDirection(), Vector3(0, 0, 0));
}

TEST_F(EmitterTest, IntervalPassesRunWhenTheGatheredTimeExceedsTheInterval) {
  VertexSurface("ground", {0, 0, 0});
  struct Case {
    bool always, interval;
    // With an interval of 0.6, the gathered time reaches 0.25, 0.5, then 0.75, and the third frame
    // runs a pass. The timer restarts from 0 and does not keep the extra 0.15, which would bring
    // the next pass at frame 5 instead of 6.
    std::vector<int> passesAfter;  // detected events after each frame of 0.25 s
  } cases[] = {{false, true, {0, 0, 1, 1, 1, 2}}, {true, true, {1, 2, 3, 4, 5, 6}}, {false, false, {0, 0, 0, 0, 0, 0}}};
  for (const Case& c : cases) {
    int detected = 0, exited = 0;
    Trevalon_Track* e = Emitter({0, 0, 0}, detected, exited);
    e->tvl_AlwaysCheckSurface = c.always;
    e->tvl_UseInterval = c.interval;
    e->tvl_Interval = 0.6f;
    e->TrackLayer[0].tvl_UseSpeedLimits = false;
    // Raising the event on every pass makes the detected counter a count of passes.
    e->TrackLayer[0].tvl_Event_UpdateEventEveryFrame = true;
    std::vector<int> seen;
    for (int f = 0; f < 6; ++f) {
      engine.Frame(0.25);
      seen.push_back(detected);
    }
    EXPECT_EQ(seen, c.passesAfter) << c.always << c.interval;
    if (c.always) {
      // Checking always takes precedence over the interval, and the timer gathers nothing
      // meanwhile.
      EXPECT_FLOAT_EQ(e->intervalTimer, 0);
    }
    // The counters end with this iteration while the listeners still refer to them, so the emitter
    // must not run in the frames of the next case.
    e->gameObject()->SetActive(false);
  }
}

TEST_F(EmitterTest, ScreenLayersCastThroughTheLastTouchOrTheMouseWhileTheKeyIsHeld) {
  VertexSurface("ground", {0, 0, 0});
  GameObject* camObj = GameObject::Create("cam");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  camObj->transform()->SetPosition({0, 10, 0});
  // The camera looks straight down, parallel to the usual up axis, so z serves as up.
  camObj->transform()->LookAt({0, 0, 0}, {0, 0, 1});
  int detected = 0, exited = 0;
  Trevalon_Track* e = Emitter({50, 0, 0}, detected, exited);  // its own ray would miss
  tvl_TrackLayer& L = e->TrackLayer[0];
  L.tvl_RayOriginIsCursor = true;
  L.tvl_MobilePlatform = true;
  L.tvl_RayDistance = 100;
  Input::Reset();
  e->f_DetectSurface();
  EXPECT_EQ(detected, 0) << "no touch: the layer is skipped";
  for (int id = 0; id < 3; ++id) {
    InputEvent t;
    t.kind = InputEvent::Kind::TouchDown;
    t.id = id + 1;
    // The touches land at (14, 15), (16, 16) and (18, 17); the last is the one the ray must go
    // through.
    t.position = {14.0f + id * 2, 15.0f + id};
    Input::Queue(t);
  }
  // Queued events take effect only once a frame begins, so this has to come before the pass.
  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 3);
  e->f_DetectSurface();
  Ray third = cam->ScreenPointToRay({18, 17, 0});
  EXPECT_EQ(e->detectRay.origin, third.origin);
  EXPECT_EQ(e->detectRay.direction, third.direction);
  EXPECT_EQ(detected, 1) << "screen rays pass whatever the speed";
  // The mouse with the input key: skipped until the key is held.
  L.tvl_MobilePlatform = false;
  L.tvl_InputEvent = true;
  L.tvl_InputKey = KeyCode::Space;
  // Left set by the touch pass, this flag would hold back the next detected event and hide whether
  // the key works.
  L.Event_Enter = false;
  Input::Reset();
  InputEvent m;
  m.kind = InputEvent::Kind::MouseMove;
  // The centre of the 32 x 32 window, where the ray meets the ground, so only the missing key can
  // hold the layer back.
  m.position = {16, 16};
  Input::Queue(m);
  Input::BeginFrame();
  e->f_DetectSurface();
  EXPECT_EQ(detected, 1);
  InputEvent k;
  k.kind = InputEvent::Kind::KeyDown;
  k.key = KeyCode::Space;
  Input::Queue(k);
  Input::BeginFrame();
  e->f_DetectSurface();
  EXPECT_EQ(detected, 2);
  Input::Reset();
}

TEST_F(EmitterTest, MissingCameraOrGraphicIsLoggedAndHandledAsTheErrorSays) {
  VertexSurface("ground", {0, 0, 0});
  int d0 = 0, x = 0;
  Trevalon_Track* e = Emitter({0, 0, 0}, d0, x);
  e->tvl_speed = 5;
  int d2 = 0;
  tvl_TrackLayer screen;
  screen.tvl_TrackName = "pointer";
  screen.tvl_RayOriginIsCursor = true;
  // Copied before the list grows, since push_back may move the elements.
  tvl_TrackLayer third = e->TrackLayer[0];
  e->TrackLayer.push_back(screen);
  e->TrackLayer.push_back(third);
  // The list grew: its layers are copies, without the functions added to the old ones.
  e->TrackLayer[0].tvl_Event_SurfaceDetected.AddListener([&d0] { ++d0; });
  e->TrackLayer[2].tvl_Event_SurfaceDetected.AddListener([&d2] { ++d2; });
  e->TrackLayer[0].tvl_InternalScaleMultiplier = 0;
  LogCapture log;
  // Layers run in order: the first makes its track, the second finds no camera, logs, disables the
  // emitter and ends the pass before the third.
  e->f_DetectSurface();
  EXPECT_TRUE(log.Has("Camera Target is missing in Trevalon_Track! Layer Name: pointer"));
  EXPECT_EQ(d0, 1);
  EXPECT_EQ(d2, 0) << "the pass ends at the layer without camera";
  EXPECT_FALSE(e->Enabled());
  // A multiplier of 0 is replaced by 1 during the pass.
  EXPECT_FLOAT_EQ(e->TrackLayer[0].tvl_InternalScaleMultiplier, 1);

  // No graphic: an error on every pass, no track, no event; accepted when aimed at CPU surfaces.
  Engine fresh;
  Trevalon_Object* s = VertexSurface("ground", {0, 0, 0});
  int detected = 0, exited = 0;
  Trevalon_Track* bare = Emitter({0, 0, 0}, detected, exited);
  bare->TrackLayer[0].tvl_TrackGraphic.reset();
  bare->tvl_speed = 5;
  bare->f_DetectSurface();
  EXPECT_TRUE(log.Has("Track Graphic is missing in Track Layer array element! Track Name: wheel"));
  EXPECT_FALSE(Pressed(s));
  EXPECT_EQ(detected, 0);
  // The vertex path presses the mesh without needing a graphic, so with this flag the same layer
  // goes through.
  bare->tvl_TargetedToCPUBasedType = true;
  bare->f_DetectSurface();
  EXPECT_TRUE(Pressed(s));
  EXPECT_EQ(detected, 1);
}

}  // namespace
}  // namespace tw::test
