// Track effects: buffer sizes, slot reuse, lifetimes, motion and drag, the nearest hit, and
// the cases a running effect can meet (a long frame, a layer gone).
#include "platform/time/Time.h"
#include "tracks/Trevalon_Track.h"
#include "tracks/gl/TracksRig.h"

namespace tw::test {
namespace {

class EffectsTest : public TracksTest {
 protected:
  /// An emitter with effects of `quality` and one downward layer whose effects go +x.
  Trevalon_Track* Emitter(EffectQuality quality, int custom = 5) {
    GameObject* go = GameObject::Create("emitter");
    go->transform()->SetPosition({0, 1, 0});
    auto* e = go->AddComponent<Trevalon_Track>();  // created inactive settings: made below
    e->tvl_useEffects = true;
    e->tvl_effectQuality = quality;
    e->tvl_CustomTrackBuffers = custom;
    e->tvl_AlwaysCheckSurface = false;
    e->tvl_UseInterval = false;
    tvl_TrackLayer L;
    L.tvl_TrackName = "fx";
    L.tvl_TrackSize = 0.3f;
    L.tvl_enabledTrackEffects = true;
    L.tvl_trackEffects->tvl_SmartTrackRotation = false;
    L.tvl_trackEffects->tvl_LocalSpace = false;
    L.tvl_trackEffects->tvl_Direction = {1, 0, 0};
    e->TrackLayer.push_back(L);
    e->Awake();  // the buffer is made when the component is created, from these settings
    return e;
  }
  static int Active(const Trevalon_Track& e) {
    int n = 0;
    for (const auto& s : e.effectBuffer) n += s.active ? 1 : 0;
    return n;
  }
};

TEST_F(EffectsTest, TheBufferLengthComesFromTheQualityClass) {
  struct Case {
    EffectQuality q;
    int custom, length;
  } cases[] = {{EffectQuality::Low, 5, 30},      {EffectQuality::Medium, 5, 120}, {EffectQuality::High, 5, 350},
               {EffectQuality::Extreme, 5, 500}, {EffectQuality::Custom, 0, 1},   {EffectQuality::Custom, 5000, 1000},
               {EffectQuality::Custom, 5, 5}};
  for (const Case& c : cases) {
    Trevalon_Track* e = Emitter(c.q, c.custom);
    EXPECT_EQ(e->tvl_MaxTrackBuffers(), c.length);
    EXPECT_EQ(static_cast<int>(e->effectBuffer.size()), c.length);
  }
  GameObject* go = GameObject::Create("plain");
  EXPECT_EQ(go->AddComponent<Trevalon_Track>()->tvl_MaxTrackBuffers(), 0) << "no effects, no buffer";
}

TEST_F(EffectsTest, AFullBufferDropsTheNewEffectAndAFreedSlotIsTakenFirst) {
  Trevalon_Track* e = Emitter(EffectQuality::Low);
  for (int i = 0; i < 31; ++i) e->f_QueueForEffect(e->TrackLayer[0], 0, 0);
  EXPECT_EQ(Active(*e), 30);
  e->effectBuffer[7].active = false;
  e->tvl_HitLocationHistory = {3, 0, 4};
  e->f_QueueForEffect(e->TrackLayer[0], 0, 0);
  EXPECT_TRUE(e->effectBuffer[7].active);
  EXPECT_EQ(e->effectBuffer[7].position, Vector3(3, 0.1f, 4));
}

TEST_F(EffectsTest, LifetimesNeverTurnIntoNoNumber) {
  struct Case {
    bool bySpeed;
    float lifetime, speed, expected;
  } cases[] = {{false, 0, 5, 0.01f}, {false, 50, 5, 10}, {true, 5, 0, 10}, {true, 0, 0, 0}, {true, 5, 2, 2.5f}};
  for (const Case& c : cases) {
    Trevalon_Track* e = Emitter(EffectQuality::Low);
    e->TrackLayer[0].tvl_trackEffects->tvl_adjustLifetimebyObjectSpeed = c.bySpeed;
    e->TrackLayer[0].tvl_trackEffects->tvl_EffectLifetime = c.lifetime;
    e->tvl_speed = c.speed;
    e->f_QueueForEffect(e->TrackLayer[0], 0, 0);
    EXPECT_FLOAT_EQ(e->effectBuffer[0].lifetime, c.expected) << c.bySpeed << " " << c.lifetime << " " << c.speed;
    // Stepped once at 0.01 s or more, an effect of the least lifetime stamps once and ends.
    e->StepEffects(0.02f);
    if (c.expected <= 0.01f) {
      EXPECT_FALSE(e->effectBuffer[0].active);
    }
    EXPECT_TRUE(std::isfinite(e->effectBuffer[0].trackSize));
  }
}

TEST_F(EffectsTest, MotionWithDragSlowsAndALongFrameDoesNotMakeItConstant) {
  Trevalon_Track* e = Emitter(EffectQuality::Low);
  tvl_TrackEffects& E = *e->TrackLayer[0].tvl_trackEffects;
  E.tvl_MotionSpeed = 2;
  E.tvl_MotionDrag = 0.5f;
  e->f_QueueForEffect(e->TrackLayer[0], 0, 0);
  TrackEffectInstance& s = e->effectBuffer[0];
  e->StepEffects(1.0f / 30);
  EXPECT_NEAR(s.position.x, 2 * 0.5f / 30, 1e-6f) << "the first frame moves at half speed";
  EXPECT_NEAR(s.drag, 0.5f - 0.5f / 30, 1e-6f);
  // A frame of a second or more spends the drag: the effect stops instead of running on.
  e->StepEffects(1.5f);
  float at = s.position.x;
  e->StepEffects(1.0f / 30);
  EXPECT_NEAR(s.position.x, at, 1e-5f);
  EXPECT_GT(s.drag, 0);
  // Linear motion keeps its speed for the whole life.
  E.tvl_LinearMotion = true;
  e->f_QueueForEffect(e->TrackLayer[0], 0, 0);
  TrackEffectInstance& lin = e->effectBuffer[1];
  for (int i = 0; i < 30; ++i) e->StepEffects(1.0f / 30);
  EXPECT_NEAR(lin.position.x, 2, 1e-4f);
  // A frame of no time moves and ages nothing.
  Vector3 p = lin.position;
  float age = lin.elapsed;
  e->StepEffects(0);
  EXPECT_EQ(lin.position, p);
  EXPECT_FLOAT_EQ(lin.elapsed, age);
}

TEST_F(EffectsTest, DoubleCastTakesTwoSlotsAndSizeAndOpacityFollowTheLifetime) {
  Trevalon_Object* s = CanvasSurface("canvas", {0, 0, 0}, 64, 64);
  Trevalon_Track* e = Emitter(EffectQuality::Low);
  e->tvl_speed = 5;
  tvl_TrackLayer& L = e->TrackLayer[0];
  L.tvl_TrackGraphic = SolidTexture({0, 0, 0, 1});
  L.tvl_TrackBrush = Material::Create("Trailweave/TrackBrush", "brush");
  tvl_TrackEffects& E = *L.tvl_trackEffects;
  E.tvl_useDoubleCast = true;
  E.tvl_MotionSpeed = 0;
  E.tvl_EffectLifetime = 1;
  E.tvl_ChangeTrackSize = true;
  E.tvl_StartTrackSize = 10;
  E.tvl_EndTrackSize = 0;
  E.tvl_ChangeBrushOpacity = true;
  E.tvl_StartBrushOpacity = 1;
  E.tvl_EndBrushOpacity = 0;
  e->f_DetectSurface();
  EXPECT_EQ(Active(*e), 2);
  EXPECT_EQ(e->effectBuffer[0].direction, Vector3(1, 0, 0));
  EXPECT_EQ(e->effectBuffer[1].direction, Vector3(-1, 0, 0));
  for (int i = 0; i < 5; ++i) e->StepEffects(0.1f);
  EXPECT_NEAR(e->effectBuffer[0].trackSize, 6, 1e-4f);  // at 0.4 of its life
  EXPECT_NEAR(L.tvl_TrackBrush->GetFloat("_Opacity"), 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(Read(s).At(32, 32), 0) << "the effects stamp where they stand";
}

TEST_F(EffectsTest, EffectsStampTheNearestSurfaceAndSkipGoneLayers) {
  // Two vertex planes under the emitter; the effect starts above both.
  Trevalon_Object* top = VertexSurface("top", {0, 0, 0});
  Trevalon_Object* below = VertexSurface("below", {0, -0.5f, 0});
  Trevalon_Track* e = Emitter(EffectQuality::Low);
  e->TrackLayer[0].tvl_trackEffects->tvl_MotionSpeed = 0;
  e->tvl_HitLocationHistory = {0, 0, 0};
  e->f_QueueForEffect(e->TrackLayer[0], 0, 0);
  e->StepEffects(0.1f);
  auto moved = [](Trevalon_Object* s) {
    const auto& r = *s->tvl_trackParamsCPUbased;
    for (size_t i = 0; i < r.storedVertices.size(); ++i)
      if (!(r.storedVertices[i] == r.originalVertices[i])) return true;
    return false;
  };
  EXPECT_TRUE(moved(top));
  EXPECT_FALSE(moved(below));
  EXPECT_EQ(e->effectHit.gameObject(), top->gameObject());

  LogCapture log;
  e->TrackLayer.clear();
  e->StepEffects(0.1f);
  EXPECT_TRUE(
      log.Has("Trevalon_Track: an effect of layer 0 on emitter has no layer or effect settings any more; it ends"));
  EXPECT_EQ(Active(*e), 0);
  // A layer whose effect settings are missing queues nothing, with a message.
  tvl_TrackLayer bare;
  bare.tvl_TrackName = "bare";
  bare.tvl_trackEffects.reset();
  e->TrackLayer.push_back(bare);
  e->f_QueueForEffect(e->TrackLayer[0], 0, 0);
  EXPECT_TRUE(log.Has("Trevalon_Track: layer bare has track effects on but no effect settings; no effect"));
  EXPECT_EQ(Active(*e), 0);
}

TEST_F(EffectsTest, TheRoutineStepsEffectsEveryFrameWhileEnabled) {
  VertexSurface("ground", {0, 0, 0});
  Trevalon_Track* e = Emitter(EffectQuality::Low);
  e->OnEnable();  // settings changed after creation: start the routine as enabling would
  EXPECT_TRUE(e->effectRoutineRunning);
  e->TrackLayer[0].tvl_trackEffects->tvl_EffectLifetime = 0.2f;
  e->f_QueueForEffect(e->TrackLayer[0], 0, 0);
  for (int i = 0; i < 3; ++i) engine.Frame(0.05);
  EXPECT_GT(e->effectBuffer[0].elapsed, 0.1f);
  e->gameObject()->SetActive(false);
  EXPECT_FALSE(e->effectRoutineRunning);
  float age = e->effectBuffer[0].elapsed;
  engine.Frame(0.05);
  EXPECT_FLOAT_EQ(e->effectBuffer[0].elapsed, age) << "stopped with its component";
  e->gameObject()->SetActive(true);
  for (int i = 0; i < 3; ++i) engine.Frame(0.05);
  EXPECT_FALSE(e->effectBuffer[0].active) << "it went on and ended";
}

}  // namespace
}  // namespace tw::test
