// Touch steering and the characters' weave: the touch read, the characters' movement step with
// the intro run-in, the tutorial checks, knots, the swing and the move-out, and the curve
// builders behind them.
#include <cmath>

#include "core/GameManager.h"
#include "core/TextOps.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/NumberText.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "screens/UI_Objs.h"

using tw::AnimationCurve;
using tw::Color;
using tw::GameObject;
using tw::Keyframe;
using tw::Quaternion;
using tw::Transform;
using tw::Vector3;
using tw::Mathf::Clamp;
using tw::Mathf::Clamp01;
using tw::Mathf::Lerp;

namespace {

// Gives null when the handle yields no object. The readers built on it then return 0 or a zero
// vector and the setters do nothing, so a missing character reads as standing at the centre.
Transform* T(const tw::Handle<GameObject>& h) {
  GameObject* g = h.get();
  return g ? g->transform() : nullptr;
}

float LocalX(const tw::Handle<GameObject>& h) {
  Transform* t = T(h);
  return t ? t->LocalPosition().x : 0.0f;
}

float WorldX(const tw::Handle<GameObject>& h) {
  Transform* t = T(h);
  return t ? t->Position().x : 0.0f;
}

Vector3 LocalPos(const tw::Handle<GameObject>& h) {
  Transform* t = T(h);
  return t ? t->LocalPosition() : Vector3();
}

void SetLocalPos(const tw::Handle<GameObject>& h, Vector3 p) {
  if (Transform* t = T(h)) t->SetLocalPosition(p);
}

Color ColorOf(const tw::MaterialPtr& m) { return m ? m->color() : Color::white(); }

void SetImageColor(const tw::Handle<tw::Image>& img, Color c) {
  if (tw::Image* i = img.get()) i->color = c;
}

void SetImageFill(const tw::Handle<tw::Image>& img, float fill) {
  if (tw::Image* i = img.get()) i->fillAmount = fill;
}

/// A swing curve of amplitude `a` with its twist curve of height `b`: one full swing per unit
/// of time, continuing half a swing further so that a restart at a later time runs on smoothly.
void BuildSwing(AnimationCurve& x, AnimationCurve& y, float a, float b, bool withTwist) {
  x = AnimationCurve{Keyframe(0, a), Keyframe(0.5f, -a), Keyframe(1, a), Keyframe(1.5f, -a)};
  // Without the twist, `y` keeps its old curve, so one made by aCv_Y survives a new swing.
  if (withTwist)
    y = AnimationCurve{Keyframe(0, 0), Keyframe(0.5f, b, 5 * b, -5 * b), Keyframe(1, 0),
                       Keyframe(1.5f, b, 5 * b, -5 * b)};
}

}  // namespace

// touchPhase is the memory between frames: -1 after a frame without touches, 1 once a press has
// been taken in. The per-press state is reset only on that change; a held finger just adds to
// tapHoldAdd.
void GameManager::ReadTouch() {
  moveOn = tw::Input::TouchCount() > 0;
  if (!moveOn) {
    touchPhase = -1;
    return;
  }
  // A press is new only after a frame without touches; a touch held since before the
  // controller existed (touchPhase 0) is not one.
  if (touchPhase < 0) {
    // Negative steps are left alone, so a press after a move-out still begins with the move-in
    // curve of SwingWhileHeld.
    if (OndulateStep == 0) OndulateStep = 1;
    loopsFinished = 0;
    tapHoldAdd = 0;
    knotDone = 0;
    btnPress = 0;
    touchPhase = 1;
    // Measured once, at the press: KnotRequest asks where the press began, not where it was let
    // go.
    pressNearCentre = std::fabs(WorldX(Char1M)) < NoLoopThresh;
  }
  // Counts 5 per second held, so 0.4 s gives 2; FirstKnotTimeTap is compared on this scale.
  tapHoldAdd += 5 * tw::Time::DeltaTime();
}

// Builds the curves relative to the side the visible lead is on. With the lead at positive x and
// amp -2, swingAmp is 2: mode 1 swings 2, -2, 2, -2, and mode 3 runs from 0 to -2, across the
// road. A positive amp turns this round, so mode 3 ends on the lead's own side. LerpPos is zeroed
// here, so a caller that wants another start must set it after the call.
void GameManager::aCv(float amp, int mode) {
  const float lead = LocalX(Char1M);
  swingAmp = lead > 0 ? -amp : amp;
  LerpPos = 0;
  twistAmp = (lead > 0 ? OndulationSize.y : -OndulationSize.y) * (TwistRight ? -1.0f : 1.0f);
  // From TrailMove_Type 1 on, the twist curve belongs to TwistSwitch and aCv_Y and must not be
  // replaced when a swing restarts.
  const bool withTwist = TrailMove_Type <= 0;
  aCurveX = AnimationCurve();
  if (withTwist) aCurveY = AnimationCurve();
  const float a = swingAmp;
  const float b = twistAmp;
  if (mode == 1) {
    BuildSwing(aCurveX, aCurveY, a, b, withTwist);
  } else if (mode == 3) {
    aCurveX = AnimationCurve{Keyframe(0, 0), Keyframe(1, -a), Keyframe(1.5f, -a)};
    // The first key is the trail's present height, so the twist curve begins where the last one
    // left the trail.
    if (withTwist)
      aCurveY = AnimationCurve{Keyframe(0, LocalPos(PaintP1).y), Keyframe(0.5f, b, b, 0), Keyframe(1, 0),
                               Keyframe(1.5f, b, 5 * b, -5 * b)};
  }
}

// The twist is 0 in the middle and -b at both ends. With amp 1 and the lead at positive x, b is 1,
// or -1 when TwistRight is set.
void GameManager::aCv_Y(float amp, float half, int /*mode*/) {
  const float lead = LocalX(Char1M);
  twistAmp = (lead > 0 ? amp : -amp) * (TwistRight ? -1.0f : 1.0f);
  const float b = twistAmp;
  aCurveY = AnimationCurve{Keyframe(-half, -b), Keyframe(0, 0), Keyframe(half, -b)};
}

// Rebuilds the twist only when the lead changes direction, not on each step. With tempCoef 1, a
// lead going from 2.0 to 1.9 counts as side 0, and from 1.9 to 2.0 as side 1. A negative twistSide
// means no curve was chosen yet and forces the first build.
void GameManager::TwistSwitch() {
  const float x = LocalX(Char1M);
  const float p = prevLeadX;
  if (x < tempCoef * p && twistSide == 1) {
    twistSide = 0;
    aCv_Y(OndulationSize.y, OndulationSize.x, 1);
  } else if ((x > tempCoef * p && twistSide == 0) || twistSide < 0) {
    twistSide = 1;
    aCv_Y(OndulationSize.y, OndulationSize.x, 1);
  }
}

void GameManager::FollowCharacters(float dt) {
  // The clamp stops a long frame from overshooting: LerpEase 50 with dt 0.1 would give 5, which
  // becomes 1, a plain snap to the logical position.
  const float k = Clamp(dt * LerpEase, 0.0f, 1.0f);
  if (Transform* m1 = T(Char1M))
    m1->SetLocalPosition(m1->LocalPosition() + (LocalPos(Char1) - m1->LocalPosition()) * k);
  if (Transform* m2 = T(Char2M))
    m2->SetLocalPosition(m2->LocalPosition() + (LocalPos(Char2) - m2->LocalPosition()) * k);
}

// Runs the intro by the stage in IntroAnim: below 0 sets up, 0 is the run-in, 1 hands over, 2 is
// the first swing and 10 means done. Stages follow each other within one call where their
// conditions allow. False means the run-in has used up this step and CharWeave must stop there.
bool GameManager::IntroStep(float dt) {
  const float R = RestPos.x;
  const float S = OndulationSize.x;

  if (IntroAnim < 0) {
    LerpEase = 50;
    b1 = false;
    OndulateStep = 1;
    const float a = (LocalX(Char1) > 0 ? R : -R) * intro_SideSize;
    swingAmp = a;
    aCurveX = AnimationCurve{Keyframe(0, 0, 0, 8 * a), Keyframe(0.34f, a), Keyframe(0.8f, 0, -4.75f * a, -5.5f * a),
                             Keyframe(1.5f, -a)};
    aCurveY = AnimationCurve();
    if (Stencil_BG) Stencil_BG->SetActive(true);
    SetImageColor(IntroTrail_L, ColorOf(Char1Mat));
    SetImageColor(IntroTrail_R, ColorOf(Char2Mat));
    CanControl = true;
    LerpPos = 0;
    IntroAnim = 0;
  }

  if (IntroAnim == 0) {
    // The run-in advances while the touch is held; let go early and it slides back, until it
    // is past the threshold, from where it completes by itself.
    float v;
    if (LerpPos > IntroThresh) {
      moveOn = true;
      v = IntroSpeed.x;
    } else if (moveOn) {
      v = IntroSpeed.x;
    } else {
      // The rate is proportional to the progress, so the slide slows down as it nears the start.
      v = LerpPos * IntroSpeed.y;
    }
    LerpPos += v * dt * IntroSpeedB;
    const float x = 1.3f * aCurveX.Evaluate(LerpPos);
    SetLocalPos(Char1, {x, 0, 0});
    SetLocalPos(Char2, {-x, 0, 0});
    if (Transform* pivot = T(PlayerPivot)) {
      Vector3 p = pivot->LocalPosition();
      p.z = Lerp(StartPos, StartPos + IntroDistance, LerpPos);
      pivot->SetLocalPosition(p);
    }
    FollowCharacters(dt);
    const float z = PlayerZ();
    // The pitch comes from z itself, so the roll follows the pivot in both directions. The yaw
    // comes from how far the visible character trails the logical one: no gap gives 0 degrees, a
    // gap of 1 gives 18, and 5 gives 90.
    const auto roll = [&](const tw::Handle<GameObject>& shell, const tw::Handle<GameObject>& logical,
                          const tw::Handle<GameObject>& visible) {
      if (Transform* t = T(shell))
        t->SetLocalRotation(Quaternion::Euler(
            {SpinSpeed * 5 * z, Lerp(-90, 90, (WorldX(logical) - WorldX(visible)) * 0.1f + 0.5f), 0}));
    };
    roll(char1Shell, Char1, Char1M);
    roll(char2Shell, Char2, Char2M);
    const float fill = Lerp(0, 0.5f, LerpPos * (LerpPos < 0.3f ? 1.5f : 1.2f));
    SetImageFill(IntroTrail_L, fill);
    SetImageFill(IntroTrail_R, fill);
    SetImageColor(IntroTrail_L, ColorOf(Char1Mat));
    SetImageColor(IntroTrail_R, ColorOf(Char2Mat));
    DustFx();
    b1 = false;
    if (LerpPos <= 0.75f) return false;
    LerpEase = baseLerpEase * 0.75f;
    IntroAnim = 1;
  }

  if (IntroAnim == 1) {
    b1 = false;
    OndulateStep = 2;
    IntroAnim = 2;
    CanControl = false;
    ColorChange();
    // Starts part way into the swing built below. From here SwingWhileHeld advances LerpPos, and
    // stage 2 ends once it has passed 0.67.
    LerpPos = 0.3f;
    twistAmp = OndulationSize.y;
    swingAmp = -0.75f * S;
    BuildSwing(aCurveX, aCurveY, swingAmp, twistAmp, true);
  }

  if (IntroAnim == 2) {
    if (LerpPos > 0.67f) {
      IntroAnim = 10;
      LerpEase = baseLerpEase;
      for (const auto& m : {Char1bMat, Char2bMat})
        if (m) m->SetFloat("_Glossiness", 0.88f);
      b1 = false;
      // Neither KnotRequest (which needs 0) nor KnotProgress (which takes -1 and 1 to 3) acts on
      // 5, so no knot can start before a new press sets it back to 0.
      btnPress = 5;
      OndulateStep = 2;
      CanControl = true;
    } else {
      SetImageFill(IntroTrail_L, 0.5f * f3);
      SetImageFill(IntroTrail_R, 0.5f * f3);
      // Fades from 0.58 at LerpPos 0.3 to about 0.06 at 0.67, where the stage ends.
      const float alpha = Lerp(1, 0, 1.4f * LerpPos);
      const Color t1 = ColorOf(Char1Mat), s1 = ColorOf(Char1bMat);
      const Color t2 = ColorOf(Char2Mat), s2 = ColorOf(Char2bMat);
      SetImageColor(IntroTrail_L, {t1.r, s1.g, t1.b, alpha});
      SetImageColor(IntroTrail_R, {t2.r, s2.g, t2.b, alpha});
      if (Stencil_BG) Stencil_BG->SetActive(false);
      // Eases from the three quarters set after the run-in up to the full value, so the follow
      // speed does not jump.
      LerpEase = Lerp(LerpEase, baseLerpEase, 5 * dt);
      CanControl = false;
      b1 = true;  // the first swing runs by itself
    }
  }
  return true;
}

// Markers sit under a child of IntroTuts named after the level number. One with "ON" in its name
// wants the touch held, the others want it released, and a hint is asked for only while the player
// does the opposite.
void GameManager::TutorialCheck() {
  moveOn = tw::Input::TouchCount() > 0;
  GameObject* holder = IntroTuts.get();
  if (!holder) return;
  Transform* markers = holder->transform()->Find(tw::IntToText(Level));
  if (!markers) return;
  const float z = PlayerZ();
  // A copy: a hint screen made below must not disturb the walk over the markers.
  const std::vector<Transform*> list = markers->Children();
  for (Transform* marker : list) {
    const float d = z - marker->Position().z;
    // For a marker at z 50 the window is 43 to 52, both ends excluded.
    if (!(d > -7 && d < 2)) continue;
    const bool hold = TextOps::Contains(marker->gameObject()->name, "ON");
    if (hold != moveOn)
      if (UI_Objs* screen = MakeScreen()) screen->Intro_Tut(hold ? 2 : 1);
  }
}

// One step of the weave. b1 starts as the touch state and may be overruled by the intro, a knot or
// the debug switch before it picks the swing or the move-out. That branch only sets targetPos1;
// the later calls limit it, mirror it, move the logical characters towards it and let the visible
// ones follow, so their order matters.
void GameManager::CharWeave() {
  const float dt = tw::Time::DeltaTime();
  b1 = moveOn;
  if (IntroAnim <= 3 && !IntroStep(dt)) return;
  DustFx();
  if (Level < 3 && (IntroAnim == 10 || IntroAnim == 11) && TutorialON) TutorialCheck();
  KnotRequest();
  KnotProgress();
  if (ForceMoveDebug) {
    b1 = true;
    btnPress = 0;
  }
  // Has to run before prevLeadX is renewed below; afterwards it would compare the lead with itself
  // instead of with the last step.
  if (TrailMove_Type >= 1) TwistSwitch();
  prevLeadX = btnPress >= 3 ? LocalX(Char1) : LocalX(Char1M);
  if (b1)
    SwingWhileHeld(dt);
  else
    MoveOutWhenReleased(dt);
  KeepLeadInsideRoad();
  CentreColorToggle();
  JumpsAndProbes();
  ApproachTargets(dt);
  TwistTrails();
  RollShells();
  FollowCharacters(dt);
}

// The -1 set here is picked up by KnotProgress in the same step. A step of -2, a finished
// move-out, rules a knot out.
void GameManager::KnotRequest() {
  // A release after a long enough hold, not begun at the centre, with at most one counted loop,
  // and only one knot per press.
  if (!b1 && IntroAnim >= 5 && btnPress == 0 && CanControl && tapHoldAdd > FirstKnotTimeTap && loopsFinished <= 1 &&
      OndulateStep >= -1 && !pressNearCentre) {
    knotDone = 1;
    btnPress = -1;
    touchPhase = 2;
  }
}

// Takes btnPress from -1 to 1 and finally to 5, holding b1 on and CanControl off in between. On
// closing, b1 goes off, so the same step already begins the move-out.
void GameManager::KnotProgress() {
  // The weave runs on by itself until the loop is closed.
  bool knotRuns = false;
  if (btnPress < 0) {
    b1 = true;
    btnPress = 1;
    CanControl = false;
    knotRuns = true;
  } else if (btnPress >= 1 && btnPress <= 3) {
    b1 = true;
    knotRuns = true;
  }
  if (knotRuns) {
    const bool loopClosed = LerpPos > 1.1f && btnPress == 1;
    const bool backAtCentre = !moveOn && LerpPos < CenterBackLoop && std::fabs(WorldX(Char1M)) < 0.3f;
    if (loopClosed || backAtCentre) {
      if (!loopClosed) {
        // Step 0 keeps MoveOutWhenReleased from crossing over, so the lead goes out on the side it
        // is on.
        OndulateStep = 0;
        ColorChange();
      }
      btnPress = 5;
      b1 = false;
      CanControl = true;
    }
  }
}

// A negative step first plays the move-in curve as step 0, then step 1 takes over with the
// repeating swing. Only targetPos1 is written here.
void GameManager::SwingWhileHeld(float dt) {
  const float S = OndulationSize.x;
  const Vector3 c1 = LocalPos(Char1);
  if (OndulateStep < 0) {
    OndulateStep = 0;
    aCv(-S, 3);
    LerpPos = 0;
  }
  if (OndulateStep == 0) {
    if (LerpPos > 0.35f || std::fabs(WorldX(Char1M)) < 0.5f) {
      aCv(-S, 1);
      OndulateStep = 1;
      // Just short of the turn at 0.5, where the target is on the far side, so the lead carries on
      // across instead of being pulled back.
      LerpPos = 0.4f;
    } else {
      LerpPos += dt * OndulationSpeed.x;
      targetPos1 = {aCurveX.Evaluate(LerpPos * MoveInSpeed), c1.y, c1.z};
    }
  }
  if (OndulateStep >= 1) {
    // One unit is one full swing, so going back by 1 keeps the phase. With f_ThStart 0.25 the time
    // runs from 0.25 to 1.25, inside the keys that end at 1.5.
    if (LerpPos <= 0 || LerpPos >= f_ThStart + 1) {
      aCv(-S * (IntroAnim < 10 ? 1.5f : 1.0f), 1);
      LerpPos = f_ThStart;
    }
    LerpPos += dt * OndulationSpeed.x;
    targetPos1 = {aCurveX.Evaluate(LerpPos), c1.y, c1.z};
    const float lead = std::fabs(LocalX(Char1M));
    // One colour change per crossing: the latch is freed only beyond 0.75 of S, so with S 2 the
    // lead must get past 1.5 before a crossing below 0.1 counts again.
    if (lead < 0.1f && centreLatch < 1) {
      centreLatch = 1;
      ColorChange();
    } else if (lead > 0.75f * S) {
      centreLatch = 0;
    }
  }
}

void GameManager::MoveOutWhenReleased(float dt) {
  const float R = RestPos.x;
  const Vector3 c1 = LocalPos(Char1);
  if (OndulateStep >= 0) {
    // Crossing to the other rest place needs a knot in this press and a swing still in its first
    // half. With R 3 and the lead at positive x, the curve then ends at -3 instead of 3.
    const bool crossOver = OndulateStep != 0 && LerpPos < 0.5f && IntroAnim >= 5 && knotDone >= 1;
    aCv(crossOver ? -R : R, 3);
    LerpPos = 0.3f;
    OndulateStep = -1;
  }
  if (OndulateStep == -1) {
    if (LerpPos < 1) {
      LerpPos += dt * OndulationSpeed.x;
      targetPos1 = {aCurveX.Evaluate(LerpPos * MoveOutSpeed), c1.y, c1.z};
    } else {
      LerpPos = 0;
      // In step -2 targetPos1 is no longer written, so ApproachTargets keeps closing in on the
      // last target.
      OndulateStep = -2;
    }
  }
}

void GameManager::KeepLeadInsideRoad() {
  // Whatever the curves give, the lead stays within the rest places.
  const float R = RestPos.x;
  targetPos1.x = Clamp(targetPos1.x, -R, R);
  if (Transform* t1 = T(Char1)) {
    Vector3 p = t1->LocalPosition();
    p.x = Clamp(p.x, -R, R);
    t1->SetLocalPosition(p);
  }
  // Mirrored after the clamp, so the second character stays within the rest places too.
  targetPos2 = {-targetPos1.x, 0, targetPos1.z};
}

void GameManager::CentreColorToggle() {
  if (std::fabs(LocalX(Char1M)) < ColorChangeThresh) {
    if (colorCh == 1) {
      colorCh = 0;
    } else {
      colorCh = 1;
      // Sets the latch as well, so SwingWhileHeld does not change the colours again for the same
      // crossing.
      centreLatch = 1;
      ColorChange();
    }
  } else {
    colorCh = 0;
  }
}

// lastGroundPos stands still during jump stages 1 to 4 and after game over, so it keeps the last
// place on the ground.
void GameManager::KeepGroundPosition() {
  if (GameOver <= 0)
    if (Transform* pivot = T(PlayerPivot)) lastGroundPos = pivot->Position();
}

void GameManager::JumpsAndProbes() {
  if (Jump >= 5) {
    KeepGroundPosition();
    JumpUpdate();
  } else if (Jump >= 1) {
    JumpUpdate();
  } else {
    KeepGroundPosition();
    if (tw::Input::GetKeyDown(tw::KeyCode::Space)) Jump = 1;  // debug jump, taken up next step
  }
  ObstacleCheck();
}

void GameManager::ApproachTargets(float dt) {
  // A share of the remaining gap per step: dt 0.02 with LerpSpeed 10 covers a fifth of it.
  const float k = Clamp(dt * LerpSpeed, 0.0f, 1.0f);
  if (Transform* t1 = T(Char1)) t1->SetLocalPosition(t1->LocalPosition() + (targetPos1 - t1->LocalPosition()) * k);
  if (Transform* t2 = T(Char2)) t2->SetLocalPosition(t2->LocalPosition() + (targetPos2 - t2->LocalPosition()) * k);
}

void GameManager::TwistTrails() {
  const float S = OndulationSize.x;
  // Type 0 reads the twist by swing time, the other types by the lead's place across the road:
  // with S 2, x 1 gives 0.75.
  const float t = TrailMove_Type != 0 ? tw::Mathf::InverseLerp(-S, S, LocalX(Char1M)) : LerpPos;
  const float h = aCurveY.Evaluate(t);
  if (Transform* p1 = T(PaintP1)) {
    Vector3 p = p1->LocalPosition();
    p.y = h;
    p1->SetLocalPosition(p);
    if (Transform* p2 = T(PaintP2)) p2->SetLocalPosition({p.x, -h, p.z});
  }
}

// Adds SpinSpeed once per call, on top of the rotation the run-in left behind.
void GameManager::RollShells() {
  for (const auto* shell : {&char1Shell, &char2Shell})
    if (Transform* s = T(*shell)) s->Rotate(Vector3::right(), SpinSpeed, tw::Space::Self);
}
