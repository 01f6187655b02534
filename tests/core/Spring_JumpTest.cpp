// Jump pads and arches: when a pad fires, the finish pad, trampoline rows, and the arch's arm,
// pass, miss and group light-up.
#include "core/Spring_Jump.h"

#include <gtest/gtest.h>

#include "MotionRig.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/math/AnimationCurve.h"
#include "platform/render/MeshRenderer.h"

namespace {

// The position is set after the parent and in world space, so tests can give absolute z values
// wherever the parent stands. A null parent makes a root object.
tw::GameObject* Place(tw::GameObject* parent, const std::string& name, tw::Vector3 pos) {
  tw::GameObject* g = tw::GameObject::Create(name, parent ? parent->transform() : nullptr);
  g->transform()->SetPosition(pos);
  return g;
}

// Start is called by hand, as most tests here drive Update themselves without an engine frame.
// Fields that a test sets on the returned pad come after Start, so Start has not seen them.
Spring_Jump* Pad(tw::GameObject* parent, const std::string& name, tw::Vector3 pos) {
  auto* pad = Place(parent, name, pos)->AddComponent<Spring_Jump>();
  pad->Start();
  return pad;
}

// The object rests in "idle" until the given state is played, so a changed state name proves that
// the pad or arch triggered it.
tw::Animator* WithStates(tw::GameObject* g, const char* state) {
  auto controller = tw::AnimatorController::Make("pad");
  controller->AddState("idle", tw::AnimationClip::Make("idle"));
  controller->AddState(state, tw::AnimationClip::Make(state));
  return g->AddComponent<tw::Animator>(controller);
}

std::string Playing(tw::GameObject* g) { return g->GetComponent<tw::Animator>()->GetCurrentAnimatorStateInfo(0).name; }

/// The lead runs at the centre unless told otherwise.
struct PadRig : MotionRig {
  PadRig() {
    gm->Moving = 2;
    gm->finDist = 300;
    gm->finRoadDist = 280;
  }
  // Moves the pair along z, but shifts just the first character sideways. The pivot stays at the
  // centre, which lets tests tell a distance to the lead from a distance to the pivot.
  void Lead(float x, float z) {
    SetZ(z);
    char1M->transform()->SetLocalPosition({x, 0, 0});
  }
};

/// An arch as the shipped ones are laid out: group -> holder -> arch (renderer with the glow
/// and the frame, and its pass effect as first child).
struct Arch {
  tw::GameObject* group;
  Spring_Jump* arch;
};
// Passing an existing group puts another arch under the same grandparent, which is how two arches
// become one group. ArchPoint is set after Start has run.
Arch MakeArch(tw::GameObject* parent, float x, float z, tw::GameObject* group = nullptr) {
  if (!group) group = Place(parent, "arch(Clone)", {0, 0, z});
  tw::GameObject* holder = Place(group, "holder", {x, 0, z});
  auto* arch = Pad(holder, "arch_ring", {x, 0, z});
  tw::GameObject* fx = Place(arch->gameObject(), "pass_fx", {x, 0, z});
  // Starts switched off so that a pass can be seen to turn it on. It must remain the arch's first
  // child, where the light-up test looks for it.
  fx->SetActive(false);
  arch->ArchPoint = true;
  arch->ArchFx = tw::AnimationCurve::Linear(0, 0, 1, 1);
  return {group, arch};
}

}  // namespace

TEST(Pads, APadFiresUnlessAJumpIsTakingOffInTheAirOrJustLanded) {
  // A pad fires in states 0 and 4 to 6 and is refused in 1 to 3. Each state gets a new rig, since
  // firing sets Jump to 2.
  for (int jump = 0; jump <= 6; ++jump) {
    PadRig r;
    GameManager& gm = *r.gm;
    Spring_Jump* pad = Pad(r.root, "spring_pad", {0, 0, 10});
    pad->Jump_Pos = {10, 22};
    pad->InfusedJumpSpeed = 22;
    pad->InfusedJumpPower = 2;
    r.Lead(0, 10.2f);
    gm.Jump = jump;
    // An impossible landing range, so j_Pos shows whether the pad wrote its own values even when
    // Jump was already 2.
    gm.j_Pos = {-1, -1};
    pad->Update();
    const bool fired = gm.j_Pos == tw::Vector2(10, 22);
    EXPECT_EQ(fired, jump == 0 || jump >= 4) << "Jump " << jump;
    if (fired) {
      EXPECT_EQ(gm.Jump, 2);
      EXPECT_FLOAT_EQ(gm.JumpSpeedAdd, gm.slp_JumpSpeed * 22);
      EXPECT_FLOAT_EQ(gm.JumpHeightAdd, gm.slp_JumpHeight * 2);
    }
  }
}

TEST(Pads, APadOutOfReachOrMeasuredFromThePivotWaits) {
  struct Case {
    float leadX;
    bool lineChk;
    bool fires;
  };
  // The pad is at x 0. A lead at x 3 is too far away and one at 0.5 is near enough, but with
  // lineChk the distance is taken from the pivot at x 0, so x 3 fires as well.
  for (const Case c : {Case{3, false, false}, Case{3, true, true}, Case{0.5f, false, true}}) {
    PadRig r;
    Spring_Jump* pad = Pad(r.root, "spring_pad", {0, 0, 10});
    pad->LineChk = c.lineChk;
    pad->Jump_Pos = {10, 20};
    r.Lead(c.leadX, 10);
    pad->Update();
    EXPECT_EQ(r.gm->Jump == 2, c.fires) << "lead x " << c.leadX << " lineChk " << c.lineChk;
  }
}

TEST(Pads, TheFinishPadFiresOnceAndMarksTheLastJump) {
  PadRig r;
  GameManager& gm = *r.gm;
  Place(r.root, "reward_field(Clone)", {0, 0.3f, 43});
  gm.finDist = 40;
  Spring_Jump* pad = Pad(r.root, "fin_pad", {0, 0.05f, 40});
  pad->LastJump = true;
  pad->InfusedJumpSpeed = 0.5f;
  r.Lead(6, 39.6f);  // measured from the pivot: the lead's side place does not matter
  pad->Update();
  EXPECT_EQ(gm.Jump, 2);
  EXPECT_TRUE(gm.LastJump);
  EXPECT_TRUE(gm.noHit_Force);

  // Back to the state in which an ordinary pad fires, with the pair still in place. Nothing may
  // change now, so the pad itself must remember that it has fired.
  gm.Jump = 0;
  gm.j_Pos = {-1, -1};
  for (int i = 0; i < 3; ++i) pad->Update();
  EXPECT_EQ(gm.Jump, 0);
  EXPECT_EQ(gm.j_Pos, tw::Vector2(-1, -1));
}

TEST(Pads, TrampolinesInARowWaveTogether) {
  PadRig r;
  GameManager& gm = *r.gm;
  tw::GameObject* row = Place(r.root, "t1(Clone)", {0, 0, 0});
  Spring_Jump* left = Pad(row, "tramp_L", {-5, 0, 10});
  Spring_Jump* right = Pad(row, "tramp_R", {5, 0, 10});
  Spring_Jump* next = Pad(row, "tramp_N", {5, 0, 16});
  for (Spring_Jump* t : {left, right, next}) WithStates(t->gameObject(), "wave");
  EXPECT_FLOAT_EQ(left->jumpSpeedFactor, gm.tr_JumpSpeed);
  EXPECT_FLOAT_EQ(left->jumpHeightFactor, gm.tr_JumpHeight);

  // The lead touches just the left trampoline. The right one waves because it shares z 10, while
  // the one at z 16 belongs to the next row. The landing range runs from the row's z over
  // TrampolinesSpacing.
  r.Lead(-5, 10.1f);
  left->Update();
  right->Update();
  next->Update();
  EXPECT_EQ(Playing(left->gameObject()), "wave");
  EXPECT_EQ(Playing(right->gameObject()), "wave");
  EXPECT_NE(Playing(next->gameObject()), "wave");
  EXPECT_EQ(gm.Jump, 2) << "one jump";
  EXPECT_EQ(gm.j_Pos, tw::Vector2(10, 10 + gm.TrampolinesSpacing));
  EXPECT_FLOAT_EQ(gm.JumpHeightAdd, gm.Trampolines_JumpHeight);
}

TEST(Arches, AnArchArmsNearThenIsPassedOrMissed) {
  struct Case {
    const char* what;
    float leadX;  // where the lead runs by
    int state;    // the arch's final state
    int misses;
    float targetRise;
  };
  // padState goes from 0, idle, through 1, armed, to 2, passed, or 3, missed. A pass raises the
  // target speed by 0.2; a miss leaves it alone and adds one to the count.
  const Case cases[] = {{"through", 0.2f, 2, 0, 0.2f}, {"beside", 5, 3, 1, 0}};
  for (const Case& c : cases) {
    PadRig r;
    GameManager& gm = *r.gm;
    Arch a = MakeArch(r.root, 0, 20);
    const float target = gm.move_targetSpeed;
    r.Lead(c.leadX, 10);
    a.arch->Update();
    EXPECT_EQ(a.arch->padState, 0) << c.what << ": idle while far ahead";
    // Small steps matter: the arch has to see the lead inside its range to arm, and it has done so
    // by 19.1, 0.9 before the arch.
    for (float z = 19.1f; z < 21; z += 0.1f) {
      r.Lead(c.leadX, z);
      a.arch->Update();
      if (z < 20.4f) {
        EXPECT_GE(a.arch->padState, 1) << c.what << " at z " << z;
      }
    }
    EXPECT_EQ(a.arch->padState, c.state) << c.what;
    EXPECT_EQ(gm.ar_MissCount, c.misses) << c.what;
    EXPECT_NEAR(gm.move_targetSpeed - target, c.targetRise, 1e-6f) << c.what;
  }
}

TEST(Arches, AnArchSkippedInOneFrameIsNeitherPassedNorMissed) {
  PadRig r;
  Arch a = MakeArch(r.root, 0, 20);
  r.Lead(0, 18);
  a.arch->Update();
  // Jumps from 2 before the arch to 1 behind it, so no Update falls inside its range. An arch that
  // was never armed cannot count as missed.
  r.Lead(0, 21);
  a.arch->Update();
  r.Lead(0, 25);
  a.arch->Update();
  EXPECT_EQ(a.arch->padState, 0);
  EXPECT_EQ(r.gm->ar_MissCount, 0);
}

TEST(Arches, APassLightsTheWholeGroupAndRaisesTheSpeedOnce) {
  PadRig r;
  GameManager& gm = *r.gm;
  gm.Arch_Def = tw::Material::Create(tw::ShaderPtr{}, "Arch_Def");
  gm.Arch_Def->SetColor({0.2f, 0.2f, 0.2f, 1});
  gm.Arch_Pass = tw::Material::Create(tw::ShaderPtr{}, "Arch_Pass");
  gm.Arch_Pass->SetColor({1, 0.8f, 0, 1});
  gm.Arch_Pass->SetColor("_EmissionColor", {1, 0.5f, 0, 1});
  auto glow = tw::Material::Create(tw::ShaderPtr{}, "glow");
  glow->SetColor({0, 1, 1, 0});
  auto frame = tw::Material::Create(tw::ShaderPtr{}, "frame");

  Arch left = MakeArch(r.root, -5, 20);
  Arch right = MakeArch(r.root, 5, 20, left.group);
  for (Spring_Jump* a : {left.arch, right.arch}) {
    a->MultiArches = true;
    a->gameObject()->AddComponent<tw::MeshRenderer>()->SetSharedMaterials({glow, frame});
  }
  WithStates(left.arch->gameObject(), "bounce");
  // Near the upper limit, so the raise of 0.2 is cut off at move_Limits.y.
  gm.move_targetSpeed = 0.9f;

  r.Lead(-5, 19.6f);
  left.arch->Update();
  right.arch->Update();
  EXPECT_EQ(left.arch->padState, 2);
  EXPECT_EQ(right.arch->padState, 2) << "lit with its group, never armed";
  EXPECT_FLOAT_EQ(gm.move_targetSpeed, gm.move_Limits.y) << "one raise, held at the upper limit";

  // Lowered on purpose: at the limit a second raise would be cut off and go unnoticed, whereas
  // from 0.5 it would show.
  gm.move_targetSpeed = 0.5f;
  for (float z = 19.7f; z < 22; z += 0.1f) {
    r.Lead(-5, z);
    left.arch->Update();
    right.arch->Update();
  }
  EXPECT_FLOAT_EQ(gm.move_targetSpeed, 0.5f) << "a passed group raises nothing more";
  EXPECT_EQ(gm.ar_MissCount, 0);

  // The light-up runs frame by frame: pass effect on, glow up, frame to the passed colours,
  // "bounce" played; the shared materials stay as they were.
  for (Spring_Jump* a : {left.arch, right.arch}) EXPECT_TRUE(a->transform()->GetChild(0)->gameObject()->ActiveSelf());
  // Eight frames, about 0.27 s, are enough for the light-up routine to finish, as the last check
  // confirms.
  for (int i = 0; i < 8; ++i) r.engine.Frame(1.0 / 30);
  auto* renderer = left.arch->gameObject()->GetComponent<tw::MeshRenderer>();
  const tw::Color lit = renderer->sharedMaterials()[0]->GetColor("_Color");
  EXPECT_FLOAT_EQ(lit.a, left.arch->a_Color);
  EXPECT_FLOAT_EQ(lit.g, 1);
  EXPECT_FLOAT_EQ(renderer->sharedMaterials()[0]->GetColor("_Emmision").a, left.arch->a_Emiss);
  EXPECT_EQ(renderer->sharedMaterials()[1]->color(), gm.Arch_Pass->color());
  EXPECT_EQ(renderer->sharedMaterials()[1]->GetColor("_EmissionColor"), gm.Arch_Pass->GetColor("_EmissionColor"));
  EXPECT_EQ(Playing(left.arch->gameObject()), "bounce");
  // The shared glow keeps alpha 0 while the renderer shows a_Color, so the light-up worked on a
  // copy and other arches with this material stay dark.
  EXPECT_FLOAT_EQ(glow->color().a, 0);
  EXPECT_EQ(left.arch->debS, "aGo: aDo: aAnim");
  EXPECT_FALSE(left.arch->archRoutine->Running());
}

TEST(Arches, AGroupArchOutsideItsOwnGroupStillCountsItsPassOnce) {
  PadRig r;
  GameManager& gm = *r.gm;
  // No grandparent: the group is empty.
  Spring_Jump* arch = Pad(nullptr, "arch_ring", {0, 0, 20});
  arch->ArchPoint = true;
  arch->MultiArches = true;
  gm.move_targetSpeed = 0.2f;
  for (float z = 19.5f; z < 20.4f; z += 0.1f) {
    r.Lead(0, z);
    arch->Update();
  }
  EXPECT_NEAR(gm.move_targetSpeed, 0.4f, 1e-6f);
  EXPECT_EQ(arch->padState, 2);
}
