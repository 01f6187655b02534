// The touch read, the curve builders and the characters' movement step: presses, knots, the
// intro run-in and its stages, the weave's reach, the centre colour toggle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "MotionRig.h"
#include "platform/math/AnimationCurve.h"
#include "screens/UI_Objs.h"

namespace {

// Drives the touch read and the movement step by hand and checks the curves, phases and positions
// they leave. Frame runs Touch before Weave, so a press is known to the movement step of the same
// frame. Tests that begin in the middle of a run first call StartRunningAtRest, while the intro
// tests set Moving and IntroAnim themselves. OndulateStep carries the phase from step to step: -2
// at rest, -1 moving out, 0 and above moving in or swinging.
struct Key {
  float time, value, in, out;
};

// The length check returns from this helper only, which keeps the loop from indexing past the
// curve; the calling test goes on.
void ExpectKeys(const tw::AnimationCurve& curve, const std::vector<Key>& want, const char* what) {
  ASSERT_EQ(curve.Length(), static_cast<int>(want.size())) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    const tw::Keyframe& k = curve[static_cast<int>(i)];
    EXPECT_FLOAT_EQ(k.time, want[i].time) << what << " key " << i;
    EXPECT_FLOAT_EQ(k.value, want[i].value) << what << " key " << i;
    EXPECT_FLOAT_EQ(k.inTangent, want[i].in) << what << " key " << i;
    EXPECT_FLOAT_EQ(k.outTangent, want[i].out) << what << " key " << i;
  }
}

void SetLocalX(tw::GameObject* g, float x) {
  tw::Vector3 p = g->transform()->LocalPosition();
  p.x = x;
  g->transform()->SetLocalPosition(p);
}

/// A running weave at rest on the lead's right-hand rest place, with fast-following
/// characters so that positions show the curves.
void StartRunningAtRest(MotionRig& r) {
  GameManager& gm = *r.gm;
  gm.IntroAnim = 10;
  gm.Moving = 2;
  gm.CanControl = true;
  // At rest, and with touchPhase at -1 as after a frame without touches, so the first held Frame
  // counts as a new press.
  gm.OndulateStep = -2;
  gm.btnPress = 5;
  gm.touchPhase = -1;
  // At a step of 1/30 s, 30 times the step is 1, so a follower covers its whole distance in one
  // step.
  gm.LerpSpeed = 30;
  gm.LerpEase = 30;
  // The two characters mirror each other at 7 and -7, and the target agrees with the lead so that
  // the first step does not pull it away.
  for (tw::GameObject* g : {r.char1, r.char1M}) SetLocalX(g, 7);
  for (tw::GameObject* g : {r.char2, r.char2M}) SetLocalX(g, -7);
  gm.targetPos1 = {7, 0, 0};
}

void Place(tw::GameObject* parent, const char* name, float z) {
  tw::GameObject* g = tw::GameObject::Create(name, parent->transform());
  // A world position, so a marker's z can be compared with the player's whatever the parent's
  // place.
  g->transform()->SetPosition({0, 0, z});
}

/// One frame with one fixed step: the frame loop's touch read, then the movement step.
void Frame(MotionRig& r, bool held) {
  // The frame time passed is the fixed step, so hold time and movement advance together.
  r.Touch(held, r.engine.GetTime().fixedDeltaTime);
  r.Weave();
}

}  // namespace

TEST(Steering, CurveBuildersMakeTheirKeysInBothModes) {
  struct Case {
    const char* what;
    // Only the side matters to the expected keys: the lead's sign flips the curve.
    float leadX;
    float amp;
    // Mode 1 builds the repeating swing, mode 3 a single move that ends in a flat stretch.
    int mode;
    // With 1 the twist curve is left alone; with 0 it is rebuilt.
    int trailMoveType;
    bool twistRight;
    // Height of the lead's Paint, which becomes the first twist key of a move, so that the twist
    // goes on from where it is.
    float paintY;
    std::vector<Key> x;
    std::vector<Key> y;  // empty: the twist curve is left alone
  };
  const float b = 0.4f;
  const std::vector<Case> cases = {
      {"swing from the right, twist kept",
       2,
       -5,
       1,
       1,
       true,
       0,
       {{0, 5, 0, 0}, {0.5f, -5, 0, 0}, {1, 5, 0, 0}, {1.5f, -5, 0, 0}},
       {}},
      {"swing from the left with twist",
       -2,
       -5,
       1,
       0,
       true,
       0,
       {{0, -5, 0, 0}, {0.5f, 5, 0, 0}, {1, -5, 0, 0}, {1.5f, 5, 0, 0}},
       {{0, 0, 0, 0}, {0.5f, b, 5 * b, -5 * b}, {1, 0, 0, 0}, {1.5f, b, 5 * b, -5 * b}}},
      {"move out to the own side with twist",
       2,
       7,
       3,
       0,
       false,
       0.3f,
       {{0, 0, 0, 0}, {1, 7, 0, 0}, {1.5f, 7, 0, 0}},
       {{0, 0.3f, 0, 0}, {0.5f, b, b, 0}, {1, 0, 0, 0}, {1.5f, b, 5 * b, -5 * b}}},
      {"move in to the far side", -2, -5, 3, 1, true, 0, {{0, 0, 0, 0}, {1, 5, 0, 0}, {1.5f, 5, 0, 0}}, {}},
  };
  for (const Case& c : cases) {
    MotionRig r;
    GameManager& gm = *r.gm;
    SetLocalX(r.char1M, c.leadX);
    r.char1M->transform()->Find("Mesh")->Find("Paint")->SetLocalPosition({0, c.paintY, 0});
    gm.TrailMove_Type = c.trailMoveType;
    gm.TwistRight = c.twistRight;
    gm.OndulationSize = {5, b, 0};
    // A marker key that neither mode would make, so an untouched twist curve can be recognised.
    gm.aCurveY = tw::AnimationCurve{tw::Keyframe(9, 9)};
    // Not zero, so that the reset to the curve's start is visible.
    gm.LerpPos = 0.7f;
    gm.aCv(c.amp, c.mode);
    ExpectKeys(gm.aCurveX, c.x, c.what);
    if (c.y.empty())
      ExpectKeys(gm.aCurveY, {{9, 9, 0, 0}}, c.what);
    else
      ExpectKeys(gm.aCurveY, c.y, c.what);
    EXPECT_FLOAT_EQ(gm.LerpPos, 0) << c.what;
    // The amplitude is the swing's first value, or the negated end of a move curve.
    EXPECT_FLOAT_EQ(gm.swingAmp, c.mode == 1 ? c.x[0].value : -c.x[1].value) << c.what;
  }

  // The amplitude is negative when the lead is on the right and TwistRight is set; changing either
  // one makes it positive.
  struct TwistCase {
    float leadX;
    bool twistRight;
    float b;  // the expected twist amplitude
  };
  for (const TwistCase& c : {TwistCase{2, true, -0.4f}, TwistCase{-2, true, 0.4f}, TwistCase{2, false, 0.4f}}) {
    MotionRig r;
    SetLocalX(r.char1M, c.leadX);
    r.gm->TwistRight = c.twistRight;
    r.gm->aCv_Y(0.4f, 5, 1);
    EXPECT_FLOAT_EQ(r.gm->twistAmp, c.b);
    // The ends hold the negated amplitude: for -0.4 the keys at -5 and 5 are 0.4, with 0 at the
    // centre.
    ExpectKeys(r.gm->aCurveY, {{-5, -c.b, 0, 0}, {0, 0, 0, 0}, {5, -c.b, 0, 0}}, "twist");
  }
}

TEST(Steering, APressIsNewOnlyAfterAFrameWithoutTouches) {
  MotionRig r;
  GameManager& gm = *r.gm;
  const float dt = 1.0f / 30;
  // Any value but 0 will do, since a new press sets 0 and would show.
  gm.btnPress = 5;

  // Already held when the controller was made: held, but not a new press.
  r.Touch(true, dt);
  EXPECT_TRUE(gm.moveOn);
  EXPECT_EQ(gm.btnPress, 5);
  EXPECT_EQ(gm.OndulateStep, 0);
  // Hold time grows by 5 per second, so one frame of 1/30 s adds about 0.17.
  EXPECT_FLOAT_EQ(gm.tapHoldAdd, 5 * dt);

  // The frame of the lift still shows the ending touch; the next one has none.
  r.Touch(false, dt);
  EXPECT_TRUE(gm.moveOn);
  r.Touch(false, dt);
  EXPECT_FALSE(gm.moveOn);
  EXPECT_EQ(gm.touchPhase, -1);

  SetLocalX(r.char1M, 0.05f);
  // Left over from an earlier press; a new press has to clear both.
  gm.loopsFinished = 3;
  gm.knotDone = 1;
  r.Touch(true, dt);
  EXPECT_EQ(gm.btnPress, 0);
  EXPECT_EQ(gm.OndulateStep, 1);
  EXPECT_EQ(gm.touchPhase, 1);
  EXPECT_EQ(gm.loopsFinished, 0);
  EXPECT_EQ(gm.knotDone, 0);
  EXPECT_TRUE(gm.pressNearCentre);
  // One frame's worth, so the hold started again from zero.
  EXPECT_FLOAT_EQ(gm.tapHoldAdd, 5 * dt);

  // Still the same press: nothing is cleared again, the hold grows.
  gm.btnPress = 3;
  SetLocalX(r.char1M, 4);
  r.Touch(true, dt);
  EXPECT_EQ(gm.btnPress, 3);
  // The lead is at 4 by now, so the flag keeps where the press began and does not follow the lead.
  EXPECT_TRUE(gm.pressNearCentre);
  EXPECT_FLOAT_EQ(gm.tapHoldAdd, 10 * dt);
}

TEST(Steering, AKnotNeedsALongHoldAwayFromTheCentreWithAtMostOneLoop) {
  struct Case {
    const char* what;
    // At about 0.17 a frame, and with the lift counted, 4 frames give about 0.83 and 8 give 1.5;
    // the limit for a knot lies between.
    int holdFrames;
    float leadAtPress;
    int loops;
    bool knot;
  };
  const Case cases[] = {
      {"short hold", 4, 7, 0, false},
      {"long hold", 8, 7, 0, true},
      {"long hold with one loop", 8, 7, 1, true},
      {"long hold with two loops", 8, 7, 2, false},
      {"long hold begun at the centre", 8, 0.05f, 0, false},
  };
  for (const Case& c : cases) {
    MotionRig r(1.0f / 30);
    GameManager& gm = *r.gm;
    StartRunningAtRest(r);
    SetLocalX(r.char1M, c.leadAtPress);
    Frame(r, true);
    for (int i = 1; i < c.holdFrames; ++i) Frame(r, true);
    Frame(r, false);  // the lift: the ending touch still counts
    // Set after the lift, because the press clears the count and the weave may add loops during
    // the hold. The next frame, the first without a touch, decides on the knot.
    gm.loopsFinished = c.loops;
    Frame(r, false);
    EXPECT_EQ(gm.btnPress == 1, c.knot) << c.what;
    EXPECT_EQ(gm.knotDone, c.knot ? 1 : 0) << c.what;
    if (c.knot) {
      EXPECT_FALSE(gm.CanControl) << c.what;
      EXPECT_GE(gm.OndulateStep, 1) << c.what << ": the weave runs on by itself";
    } else {
      EXPECT_EQ(gm.OndulateStep, -1) << c.what << ": the pair moves out at once";
    }
  }
}

TEST(Steering, AKnotRunsOnThenMovesOutAndOnlyOnePerPress) {
  MotionRig r(1.0f / 30);
  GameManager& gm = *r.gm;
  StartRunningAtRest(r);
  for (int i = 0; i < 9; ++i) Frame(r, true);
  Frame(r, false);
  // Clears any loops the long hold made, since two would rule the knot out.
  gm.loopsFinished = 0;
  Frame(r, false);
  ASSERT_EQ(gm.btnPress, 1);

  int knotSteps = 0;
  // The bound of 200 ends the loop if the knot never finishes, and the check below then fails.
  while (gm.btnPress == 1 && knotSteps < 200) {
    // The touch is not read while the knot runs; the weave goes on by itself.
    EXPECT_GE(gm.OndulateStep, 1);
    r.Weave();
    ++knotSteps;
  }
  EXPECT_EQ(gm.btnPress, 5);
  EXPECT_TRUE(gm.CanControl);
  EXPECT_LT(knotSteps, 60);

  // Released from then on: no second knot from the same press; the pair comes to rest.
  for (int i = 0; i < 90; ++i) Frame(r, false);
  EXPECT_EQ(gm.btnPress, 5);
  EXPECT_EQ(gm.OndulateStep, -2);
  // The pair may come to rest on either side, so only the distance from the centre is checked.
  EXPECT_NEAR(std::fabs(r.LeadX()), 7, 0.3f);
  EXPECT_NEAR(r.char2M->transform()->LocalPosition().x, -r.LeadX(), 1e-4f);
}

TEST(Steering, HeldTheLeadSwingsToAboutFiveAndReleasedItRestsAtSeven) {
  MotionRig r(1.0f / 30);
  GameManager& gm = *r.gm;
  StartRunningAtRest(r);
  float lo = 0, hi = 0;
  for (int i = 0; i < 90; ++i) {
    Frame(r, true);
    // Skips the first second: the lead starts at 7, which would otherwise be taken for the swing's
    // peak.
    if (i >= 30) {
      lo = std::min(lo, r.LeadX());
      hi = std::max(hi, r.LeadX());
    }
  }
  EXPECT_EQ(gm.OndulateStep, 1);
  EXPECT_NEAR(hi, 5, 0.8f);
  EXPECT_NEAR(lo, -5, 0.8f);
  // The second character mirrors the lead.
  EXPECT_NEAR(r.char2M->transform()->LocalPosition().x, -r.LeadX(), 1e-4f);

  // A short release (no knot): out to the rest places, and it stays there.
  gm.tapHoldAdd = 0;
  for (int i = 0; i < 60; ++i) Frame(r, false);
  EXPECT_EQ(gm.OndulateStep, -2);
  EXPECT_NEAR(std::fabs(r.LeadX()), 7, 0.3f);
  const float rest = r.LeadX();
  for (int i = 0; i < 30; ++i) Frame(r, false);
  EXPECT_FLOAT_EQ(r.LeadX(), rest);
}

TEST(Steering, TheLeadNeverLeavesTheRestPlaces) {
  MotionRig r(1.0f / 30);
  GameManager& gm = *r.gm;
  StartRunningAtRest(r);
  // Slow following, so one step cannot bring the lead from 12 to within 7; only the limit can.
  gm.LerpSpeed = 1;
  SetLocalX(r.char1, 12);
  gm.targetPos1 = {-20, 0, 0};
  gm.OndulateStep = -2;
  Frame(r, false);
  EXPECT_LE(r.char1->transform()->LocalPosition().x, 7.0f);
  // The target of -20 is cut to -7 and the second character gets its mirror.
  EXPECT_FLOAT_EQ(gm.targetPos1.x, -7.0f);
  EXPECT_FLOAT_EQ(gm.targetPos2.x, 7.0f);
}

TEST(Steering, TheCentreToggleFiresOnEverySecondStepInsideTheZone) {
  MotionRig r(1.0f / 30);
  GameManager& gm = *r.gm;
  StartRunningAtRest(r);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    // Put back on every pass, since the weave step may carry the lead out of the zone.
    SetLocalX(r.char1M, 0.05f);
    SetLocalX(r.char1, 0.05f);
    gm.targetPos1 = {0.05f, 0, 0};
    // Cleared so that a latch left from the step before cannot be what stops the toggle.
    gm.centreLatch = 0;
    Frame(r, false);
    seen.push_back(gm.colorCh);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 1, 0}));
  EXPECT_FLOAT_EQ(gm.centreLatch, 0) << "set on the firing steps only";

  SetLocalX(r.char1M, 3);
  gm.colorCh = 1;
  Frame(r, false);
  // Outside the zone the toggle falls back to 0, even from 1.
  EXPECT_EQ(gm.colorCh, 0);
}

TEST(Steering, TheRunInAdvancesWhileHeldAndSlidesBackWhenReleased) {
  MotionRig r;
  GameManager& gm = *r.gm;
  gm.Moving = 1;
  gm.IntroAnim = -1;
  r.SetZ(gm.StartPos);

  for (int i = 0; i < 3; ++i) Frame(r, true);
  Frame(r, false);  // the lift: the ending touch still counts
  EXPECT_EQ(gm.IntroAnim, 0);
  EXPECT_FLOAT_EQ(gm.LerpEase, 50);
  const float heldPos = gm.LerpPos;
  // Three held frames and the lift make four steps of 5.5 x 0.02, which is 0.44 of the way.
  EXPECT_NEAR(heldPos, 4 * 5.5f * 0.02f, 1e-4f);
  EXPECT_NEAR(r.Z(), gm.StartPos + gm.IntroDistance * heldPos, 1e-4f);
  EXPECT_LT(r.char1->transform()->LocalPosition().x, 0) << "the lead opens to the left first";

  float lastPos = gm.LerpPos, lastZ = r.Z();
  for (int i = 0; i < 10; ++i) {
    Frame(r, false);
    EXPECT_LT(gm.LerpPos, lastPos);
    EXPECT_LT(r.Z(), lastZ);
    lastPos = gm.LerpPos;
    lastZ = r.Z();
  }
  // Each released step keeps 1 - 0.066 = 0.934 of the progress. Ten of them leave about half, so
  // 0.44 falls to about 0.22: the slide slows down and does not reach zero.
  EXPECT_NEAR(gm.LerpPos, heldPos * std::pow(1 - 0.6f * 5.5f * 0.02f, 10.0f), 1e-4f);
  EXPECT_EQ(gm.IntroAnim, 0);
}

TEST(Steering, PastTheThresholdTheIntroCompletesByItselfThroughItsStages) {
  MotionRig r;
  GameManager& gm = *r.gm;
  gm.Moving = 1;
  gm.IntroAnim = -1;
  // Differs from the 50 used during the run-in, so the return to the base value at the end can be
  // seen.
  gm.baseLerpEase = 2;
  r.SetZ(gm.StartPos);
  while (gm.LerpPos <= gm.IntroThresh) Frame(r, true);

  std::vector<int> stages;
  bool sawSpreading = false;
  for (int i = 0; i < 200 && gm.IntroAnim != 10; ++i) {
    Frame(r, false);
    // Records a stage only when it changes, so the list is the order of stages and not a count of
    // steps.
    if (stages.empty() || stages.back() != gm.IntroAnim) stages.push_back(gm.IntroAnim);
    if (gm.IntroAnim == 2) {
      sawSpreading = true;
      EXPECT_EQ(gm.OndulateStep, 2);
      EXPECT_FALSE(gm.CanControl);
      EXPECT_TRUE(gm.b1) << "the first swing runs by itself";
    }
  }
  EXPECT_EQ(stages, (std::vector<int>{0, 2, 10}));
  EXPECT_TRUE(sawSpreading);
  EXPECT_GT(r.Z(), gm.StartPos + 0.75f * gm.IntroDistance);
  // The step that ends the intro starts the move-out even without a touch.
  EXPECT_EQ(gm.OndulateStep, -1);
  EXPECT_EQ(gm.btnPress, 5);
  EXPECT_TRUE(gm.CanControl);
  EXPECT_FLOAT_EQ(gm.LerpEase, 2);
  EXPECT_FLOAT_EQ(gm.Char1bMat->GetFloat("_Glossiness"), 0.88f);
}

TEST(Steering, TheIntroEndStartsAMoveOutEvenWhenHeldAndTheNextHeldStepMovesIn) {
  MotionRig r;
  GameManager& gm = *r.gm;
  gm.Moving = 1;
  gm.IntroAnim = -1;
  r.SetZ(gm.StartPos);
  for (int i = 0; i < 200 && gm.IntroAnim != 10; ++i) Frame(r, true);
  ASSERT_EQ(gm.IntroAnim, 10);
  EXPECT_EQ(gm.OndulateStep, -1);
  Frame(r, true);
  EXPECT_GE(gm.OndulateStep, 0);
}

TEST(Steering, TutorialMarkersAskForAHoldOrAReleaseWhenTheTouchDisagrees) {
  struct Case {
    const char* what;
    int level;
    // The player's place against markers at 10 and 16 for level 1 and at 30 for level 2. At z 3
    // the first marker is exactly 7 away and gives no hint yet; at z 18 the release marker is 2
    // behind and gives none any more.
    float z;
    bool held;
    std::vector<std::string> hints;  // the hints shown, in order
  };
  const std::vector<Case> cases = {
      {"before the hold marker, released", 1, 9, false, {"cross"}},
      {"before the hold marker, held", 1, 9, true, {}},
      {"before the release marker, held", 1, 15, true, {"release"}},
      {"just past both windows", 1, 18, true, {}},
      {"window opens at 7 before", 1, 3, false, {}},
      {"both markers in the window", 1, 11, false, {"cross"}},
      {"both markers in the window, held", 1, 11, true, {"release"}},
      {"level 2 has its own markers", 2, 29, false, {"cross"}},
      {"no tutorial from level 3", 3, 9, false, {}},
  };
  for (const Case& c : cases) {
    MotionRig r;
    GameManager& gm = *r.gm;
    StartRunningAtRest(r);
    gm.Level = c.level;
    tw::GameObject* tuts = tw::GameObject::Create("IntroTuts");
    // The child's name is the level number, which is how each level finds its own markers.
    tw::GameObject* one = tw::GameObject::Create("1", tuts->transform());
    Place(one, "Tut_Hold_ON", 10);
    Place(one, "Tut_Release", 16);
    tw::GameObject* two = tw::GameObject::Create("2", tuts->transform());
    Place(two, "Tut2_Hold_ON", 30);
    gm.IntroTuts = tuts;
    tw::GameObject* templates = tw::GameObject::Create("templates");
    // The inactive holder keeps the template itself from running; the hints are counted from the
    // copies under the Canvas.
    templates->SetActive(false);
    tw::GameObject* screen = tw::GameObject::Create("UI_gOver", templates->transform());
    screen->AddComponent<UI_Objs>();
    gm.UI_gOver = screen;
    gm.Canvas = tw::GameObject::Create("Canvas");
    r.SetZ(c.z);

    Frame(r, c.held);
    std::vector<std::string> hints;
    for (tw::Transform* shown : gm.Canvas->transform()->Children())
      hints.push_back(shown->gameObject()->GetComponent<UI_Objs>()->tutorMode);
    EXPECT_EQ(hints, c.hints) << c.what;
  }
}
