// The presentation of a run: render queues, the level's colour index and its short lists, the
// rainbow pairs, the two-phase colour blend with the ground's splat colours, the rig's turn
// from the first touch, the end camera, the power bar and the dust.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "MotionRig.h"
#include "platform/base/Log.h"
#include "platform/math/MathTestSupport.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using tw::Color;
using tw::GameObject;
using tw::Quaternion;
using tw::Vector3;
using tw::test::Near;

namespace {

// Makes a palette entry without a real shader; the main colour and the emission are what the blend
// tests read back.
tw::MaterialPtr Swatch(Color c, Color emission = {0, 0, 0, 1}) {
  auto m = tw::Material::Create(tw::ShaderPtr{}, "swatch");
  m->SetColor(c);
  m->SetColor("_EmissionColor", emission);
  return m;
}

/// The motion rig with a main camera under the rig and `n` colour pairs.
struct ShowRig : MotionRig {
  // Sits on the rig's first child, so it turns with the rig. Its field of view of 50 is the start
  // value for the expected numbers in the camera tests.
  tw::Camera* cam = nullptr;
  explicit ShowRig(int n = 7) {
    GameObject* camObj = rig->transform()->GetChild(0)->gameObject();
    camObj->tag = "MainCamera";
    cam = camObj->AddComponent<tw::Camera>();
    cam->fieldOfView = 50;
    for (int i = 0; i < n; ++i) {
      // Each entry's strength tells its index: cm_1 is red, cm_2 green, both 0.1 x i with half of
      // that as emission. A wrong index therefore shows up as a wrong colour.
      gm->cm_1.push_back(Swatch({0.1f * i, 0, 0, 1}, {0.05f * i, 0, 0, 1}));
      gm->cm_2.push_back(Swatch({0, 0.1f * i, 0, 1}, {0, 0.05f * i, 0, 1}));
    }
    for (int i = 0; i < 8; ++i) gm->cm_Rainbow.push_back(Swatch({0, 0, 0.1f * i, 1}));
    gm->GroundSplatColorMat = Swatch(Color::white());
    gm->aCamCurve = tw::AnimationCurve::Linear(0, 0, 1, 1);
    gm->Level = 1;
    // A routine's first step runs when it is started, with the frame time of the frame then.
    engine.GetTime().deltaTime = 0.05f;
  }
  // A routine has already made one step when it is started, so after `n` frames it has made n + 1
  // steps.
  void Frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
};

TEST(Presentation, RenderQueuesPutTrailsBeforeShells) {
  ShowRig r;
  r.gm->SetCharRenderQueues();
  // Lower queues draw first, so the trails at 3001 come before the shells at 3005.
  EXPECT_EQ(r.gm->Char1Mat->renderQueue(), 3001);
  EXPECT_EQ(r.gm->Char2Mat->renderQueue(), 3001);
  EXPECT_EQ(r.gm->Char1bMat->renderQueue(), 3005);
  EXPECT_EQ(r.gm->Char2bMat->renderQueue(), 3005);
}

TEST(Presentation, TheColourIndexCyclesThroughAllButTheLastTwoAndShortListsGiveNone) {
  struct Case {
    int level, n, index;
  };
  // The index is level modulo (n - 2): level 12 with 7 entries gives 12 % 5 = 2. With 3 entries
  // the divisor is 1 and the index is 0 at any level; with 2 or fewer there is nothing to divide
  // by and the result is -1.
  const Case cases[] = {{1, 7, 1}, {5, 7, 0},  {6, 7, 1},  {4, 7, 4},  {12, 7, 2}, {1, 3, 0},
                        {7, 3, 0}, {1, 2, -1}, {3, 1, -1}, {1, 0, -1}, {0, 7, 0}};
  for (const Case& c : cases) EXPECT_EQ(GameManager::ColorIndex(c.level, c.n), c.index) << c.level << "/" << c.n;
}

TEST(Presentation, ShortListsKeepTheColoursAndSayWhy) {
  struct Case {
    const char* what;
    int n, type, rainbow, level;
    const char* message;
  };
  // Type 0 is checked against cm_1, type 1 also against cm_Rainbow: level 4 of 7 entries gives
  // index 4, and the pair 4 and 5 needs 6 rainbow entries.
  const Case cases[] = {
      {"two entries of cm_1", 2, 0, 8, 1, "ColorChange: cm_1 holds 2 colours, at least 3 are needed; the colours stay"},
      {"no entries", 0, 0, 8, 1, "ColorChange: cm_1 holds 0 colours"},
      {"rainbow too short for the pair", 7, 1, 5, 4, "ColorChange: cm_Rainbow holds 5 colours, the pair at 4 needs 6"},
  };
  for (const Case& c : cases) {
    ShowRig r(c.n);
    r.gm->ColorType = c.type;
    r.gm->cm_Rainbow.resize(static_cast<size_t>(c.rainbow));
    r.gm->Level = c.level;
    r.gm->Char1bMat->SetColor(Color::white());
    tw::LogCapture log;
    r.gm->ColorChange();
    // The second call must not add a second warning.
    r.gm->ColorChange();
    EXPECT_EQ(log.Count(tw::LogLevel::Warning), 1) << c.what << ": said once per attempt";
    EXPECT_TRUE(log.HasPart(c.message)) << c.what;
    // Long enough for a whole blend, so one started by mistake would have changed the white shell.
    r.Frames(20);
    EXPECT_TRUE(Near(r.gm->Char1bMat->color(), Color::white(), 1e-3f)) << c.what;
  }
}

TEST(Presentation, RainbowPairsTakeConsecutiveEntriesAndASecondCrossingOnlyCountsALoop) {
  struct Case {
    int level, a, b;
  };
  // The index comes from the 7 entries of cm_1, not from the 8 of cm_Rainbow: level 5 gives 5 % 5
  // = 0, where the rainbow's own length would give 5.
  for (const Case c : {Case{4, 4, 5}, Case{5, 0, 1}, Case{1, 1, 2}}) {
    ShowRig r;
    GameManager& gm = *r.gm;
    gm.ColorType = 1;
    gm.Level = c.level;
    gm.OndulateStep = 1;
    gm.ColorChange();
    gm.ColorChange();
    // Both calls count as loops, but the colour change itself is taken once.
    EXPECT_EQ(gm.loopsFinished, 2);
    EXPECT_EQ(gm.ColorChangeOnce, 1);
    r.Frames(20);
    EXPECT_TRUE(Near(gm.Char1bMat->color(), gm.cm_Rainbow[c.a]->color(), 1e-3f)) << "level " + std::to_string(c.level);
    EXPECT_TRUE(Near(gm.Char2bMat->color(), gm.cm_Rainbow[c.b]->color(), 1e-3f)) << "level " + std::to_string(c.level);
  }
}

TEST(Presentation, TheBlendJumpsToTheMidColourAtTheSplitAndReachesTheTargetsWithTheGroundSplats) {
  ShowRig r;
  GameManager& gm = *r.gm;
  gm.Level = 3;  // index 3: A = (0.3, 0, 0), B = (0, 0.3, 0)
  const Color a = gm.cm_1[3]->color(), b = gm.cm_2[3]->color();
  // Halfway between A and B: (0.15, 0.15, 0).
  const Color mid = Color::Lerp(a, b, 0.5f);
  // The shells' alpha of 0.3 must not enter the blend: the expected values start from alpha 1.
  gm.Char1bMat->SetColor({1, 1, 1, 0.3f});
  gm.Char2bMat->SetColor({1, 1, 1, 0.3f});
  gm.Char1Mat->SetColor({1, 1, 1, 0.6f});  // the trail's alpha belongs to the jump states
  gm.Char2Mat->SetColor({1, 1, 1, 0.6f});
  tw::LogCapture log;
  gm.ColorChange();  // t = 0.1 at once (0.05 s x 2)
  // 5 is the 7 entries less the last two, and 0.6 is 3 / 5.
  EXPECT_TRUE(log.HasPart("colrs cID = 3 |lvl: 3 |max colors: 5 |float: 0.6"));
  EXPECT_TRUE(Near(gm.Char1bMat->color(), Color::Lerp({1, 1, 1, 1}, mid, 0.2f), 1e-3f))
      << "shell, phase 1 at t 0.1 (alpha taken as 1)";
  r.Frames(2);  // t = 0.3
  EXPECT_TRUE(Near(gm.Char1bMat->color(), Color::Lerp({1, 1, 1, 1}, mid, 0.6f), 1e-3f)) << "shell at t 0.3";
  // Giving the mid colour the trail's own alpha makes the expected Lerp leave alpha at 0.6.
  Color trailMid = mid;
  trailMid.a = 0.6f;
  EXPECT_TRUE(Near(gm.Char1Mat->color(), Color::Lerp({1, 1, 1, 0.6f}, trailMid, 0.6f), 1e-3f))
      << "trail at t 0.3 keeps its alpha";
  const Color ea = gm.cm_1[3]->GetColor("_EmissionColor"), eb = gm.cm_2[3]->GetColor("_EmissionColor");
  const Color midEmission = Color::Lerp(ea, eb, 0.5f);
  r.Frames(1);  // t = 0.4: phase 2 starts from the mid colour
  // Phase 1 blends by 2 x t, so it has come only 0.6 of the way at t 0.3. Phase 2 blends by 2 x (t
  // - 0.35) and starts from the exact mid colour, hence the jump; at t 0.4 the factor is 0.1, and
  // at t 0.85 it reaches 1.
  EXPECT_TRUE(Near(gm.Char1bMat->color(), Color::Lerp(mid, a, 0.1f), 1e-3f)) << "shell at t 0.4";
  for (const tw::MaterialPtr& m : {gm.Char1Mat, gm.Char1bMat})
    EXPECT_TRUE(Near(m->GetColor("_EmissionColor"), Color::Lerp(midEmission, ea, 0.1f), 1e-3f)) << m->name;
  for (const tw::MaterialPtr& m : {gm.Char2Mat, gm.Char2bMat})
    EXPECT_TRUE(Near(m->GetColor("_EmissionColor"), Color::Lerp(midEmission, eb, 0.1f), 1e-3f)) << m->name;
  // The splat uses t itself as its factor and starts from the shell's current colour: red goes
  // from 0.165 to 0.219 at t 0.4.
  EXPECT_TRUE(
      Near(gm.GroundSplatColorMat->GetColor("_SplatColor1"), Color::Lerp(gm.Char1bMat->color(), a, 0.4f), 1e-3f))
      << "ground splat 1 follows the first shell toward A";
  r.Frames(5);  // t = 0.9
  EXPECT_TRUE(Near(gm.Char1bMat->color(), a, 1e-3f)) << "shell 1 at its target from t 0.85";
  EXPECT_TRUE(Near(gm.Char2bMat->color(), b, 1e-3f)) << "shell 2 at its target";
  EXPECT_NEAR(gm.Char1Mat->color().a, 0.6f, 1e-4f);
  // Trails and shells glow in their targets' emission.
  for (const tw::MaterialPtr& m : {gm.Char1Mat, gm.Char1bMat})
    EXPECT_TRUE(Near(m->GetColor("_EmissionColor"), ea, 1e-3f)) << m->name;
  for (const tw::MaterialPtr& m : {gm.Char2Mat, gm.Char2bMat})
    EXPECT_TRUE(Near(m->GetColor("_EmissionColor"), eb, 1e-3f)) << m->name;
  // Two frames rather than one put t clearly past 1, so rounding in the summed steps cannot leave
  // the routine running.
  r.Frames(2);  // t = 1.1
  EXPECT_EQ(gm.Char1bMat->GetFloat("_Glossiness"), 1);
  EXPECT_TRUE(Near(gm.GroundSplatColorMat->GetColor("_SplatColor2"), b, 1e-3f)) << "ground splat 2 at B";
  EXPECT_FALSE(gm.colorRoutine.Running());
}

TEST(Presentation, TheFirstTouchTurnsTheRigToTheSecondEntryKeepingItsRollAndTheTurnsWrap) {
  ShowRig r;
  GameManager& gm = *r.gm;
  // Entries are x,y pairs split by semicolons and carry no roll, so the rig's roll of 5 has to
  // survive the turn.
  gm.camRotations = ParseCameraRotations("0,-30;10,20;0,0");
  gm.baseFov = 60;
  r.rig->transform()->SetLocalRotation(Quaternion::Euler(0, -30, 5));
  gm.Moving = 1;       // the intro: three times as fast
  gm.camRotIndex = 0;  // as the frame loop does at the first touch
  // The first step runs inside NextCamRotation and must already see 0.1 s. With the rig's 0.05 s,
  // t would be 0.15 and then 0.45, short of the half where the field of view arrives.
  r.engine.GetTime().deltaTime = 0.1f;
  gm.NextCamRotation();
  EXPECT_EQ(gm.camRotIndex, 1);
  r.Frames(1, 0.1f);  // t = 0.3 then 0.6
  EXPECT_NEAR(r.cam->fieldOfView, 60, 1e-3f) << "the field of view arrives at half the turn";
  r.Frames(3, 0.1f);
  EXPECT_LT(Quaternion::Angle(r.rig->transform()->Rotation(), Quaternion::Euler(10, 20, 5)), 0.05f);
  gm.NextCamRotation();
  EXPECT_EQ(gm.camRotIndex, 2);
  gm.NextCamRotation();
  EXPECT_EQ(gm.camRotIndex, 0) << "after the last entry the turns start again at the first";
}

TEST(Presentation, TheEndCameraReachesItsPlaceHalfwayAndItsFieldOfViewAtTheLanding) {
  ShowRig r;
  GameManager& gm = *r.gm;
  GameObject* camObj = r.cam->gameObject();
  camObj->transform()->SetLocalPosition({0, 10, -10});
  // Set before the start because the first step runs at once. This routine follows jumpAdd, not
  // the clock, so the frames below only let it read the new value.
  gm.jumpAdd = 0;
  gm.StartRoutine(gm.EndCamRoutine({24, 0, 0}, {0, 8, -13}, 70));
  gm.jumpAdd = 0.25f;
  r.Frames(1);
  // The place uses twice jumpAdd: halfway from -10 to -13 at 0.25. The field of view uses jumpAdd
  // itself, a quarter of the way from 50 to 70.
  EXPECT_NEAR(camObj->transform()->LocalPosition().z, -11.5f, 1e-3f);
  EXPECT_NEAR(r.cam->fieldOfView, 55, 1e-3f);
  gm.jumpAdd = 0.5f;
  r.Frames(1);
  EXPECT_NEAR(camObj->transform()->LocalPosition().y, 8, 1e-3f);
  EXPECT_NEAR(r.cam->fieldOfView, 60, 1e-3f);
  gm.jumpAdd = 0.99f;
  r.Frames(1);
  EXPECT_NEAR(r.cam->fieldOfView, 69.8f, 1e-3f);
  EXPECT_LT(Quaternion::Angle(camObj->transform()->Rotation(), Quaternion::Euler(24, 0, 0)), 0.5f);
  gm.jumpAdd = 1;  // the landing ends it: the camera stays
  r.Frames(1);
  // A routine still running would overwrite this position in the next frame.
  camObj->transform()->SetLocalPosition({1, 2, 3});
  r.Frames(1);
  EXPECT_EQ(camObj->transform()->LocalPosition(), Vector3(1, 2, 3));
}

TEST(Presentation, ThePowerBarFillsWithTheArchSpeedFadesInAndFadesOutAfterTheFinish) {
  struct Case {
    float speedAbove;  // steps of move_SpeedSub above move_Limits.x
    float target;
  };
  // The bar is full at 12 speed steps above the lower limit, so 6 steps give 0.5. Speeds beyond
  // either end are held at 1 and 0.
  for (const Case c : {Case{12, 1}, Case{6, 0.5f}, Case{0, 0}, Case{20, 1}, Case{-3, 0}}) {
    ShowRig r;
    GameManager& gm = *r.gm;
    gm.move_targetSpeed = gm.move_Limits.x + c.speedAbove * gm.move_SpeedSub;
    EXPECT_NEAR(gm.PowerBarTarget(), c.target, 1e-4f) << c.speedAbove;
  }
  ShowRig r;
  GameManager& gm = *r.gm;
  GameObject* bar = GameObject::Create("bar");
  gm.fJump_PowBar = bar->AddComponent<tw::CanvasGroup>();
  gm.fJump_Fill = GameObject::Create("fill", bar->transform())->AddComponent<tw::Image>();
  gm.fJump_PowColors = tw::Gradient::TwoColor({0, 0, 0, 1}, {1, 1, 1, 1});
  gm.move_targetSpeed = gm.move_Limits.x + 12 * gm.move_SpeedSub;
  gm.CoolShow = 1;
  gm.powerBarRoutine = gm.StartRoutine(gm.PowerBarRoutine());
  EXPECT_NEAR(gm.fJump_PowBar->alpha, 0.05f, 1e-4f);
  EXPECT_NEAR(gm.fJump_Fill->fillAmount, 0.25f, 1e-4f) << "0 toward 1 by 0.05 s x 5";
  r.Frames(30);
  EXPECT_EQ(gm.fJump_PowBar->alpha, 1) << "faded in within a second";
  // Each step closes a quarter of the remaining gap, so the fill nears 1 without landing on it;
  // after 31 steps the rest is about 0.0001.
  EXPECT_NEAR(gm.fJump_Fill->fillAmount, 1, 1e-3f);
  EXPECT_TRUE(Near(gm.fJump_Fill->color, gm.fJump_PowColors.Evaluate(gm.fJump_Fill->fillAmount), 1e-3f))
      << "fill colour";
  gm.CoolShow = 3;
  r.Frames(10);
  // One of the ten frames goes to ending the fade-in, so nine steps of 0.05 come off: 1 - 0.45 =
  // 0.55. The eleven frames below take the rest.
  EXPECT_NEAR(gm.fJump_PowBar->alpha, 0.55f, 1e-3f) << "fading out from 1: what grew past 1 is clamped first";
  r.Frames(11);
  EXPECT_EQ(gm.fJump_PowBar->alpha, 0);
  EXPECT_FALSE(gm.powerBarRoutine.Running());
}

TEST(Presentation, DustShowsWhileThePairAdvancesOnTheGroundBeforeTheFinishRoad) {
  struct Case {
    const char* what;
    float z, furthest;
    int jump;
    float finRoad;
    bool shown;
  };
  // Each hidden row breaks one condition. Standing at the furthest point does not count as
  // advancing, and z equal to finRoadDist is already the finish road. Jump state 3 counts as being
  // on the ground, state 2 does not.
  const Case cases[] = {{"advancing on the road", 10, 9, 0, 100, true},
                        {"not advancing", 10, 10, 0, 100, false},
                        {"in the air", 10, 9, 2, 100, false},
                        {"landed", 10, 9, 3, 100, true},
                        {"on the finish road", 100, 99, 0, 100, false}};
  for (const Case& c : cases) {
    ShowRig r;
    GameManager& gm = *r.gm;
    r.SetZ(c.z);
    gm.furthestZ = c.furthest;
    gm.Jump = c.jump;
    gm.finRoadDist = c.finRoad;
    gm.DustFx();
    for (GameObject* ch : {r.char1M, r.char2M})
      EXPECT_EQ(ch->transform()->Find("Mesh/dust_fx")->gameObject()->ActiveSelf(), c.shown) << c.what;
    // The furthest z is recorded even when the dust stays hidden, so a stretch covered in the air
    // is not taken for new ground later.
    EXPECT_EQ(gm.furthestZ, std::max(c.z, c.furthest)) << c.what;
  }
}

}  // namespace
