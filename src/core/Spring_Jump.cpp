/*
 * Turns closeness to the player into an effect: a pad starts a jump, an arch raises the run speed
 * and lights up. Update measures the distance and picks the case; TriggerJump hands the pad's
 * values to the GameManager, while PassArch leads to ArchGo_Do and its light routine. padState
 * ties them together: up to 0 is untouched, 1 is fired or armed, 2 passed and 3 missed. Pads also
 * enter a shared list in Awake and leave it in the destructor.
 */
#include "core/Spring_Jump.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/TextOps.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

using tw::Color;
using tw::GameObject;
using tw::Transform;
using tw::Vector3;

namespace {

void PlayState(GameObject* g, const char* state) {
  if (!g) return;
  if (auto* animator = g->GetComponent<tw::Animator>()) animator->Play(state);
}

Color Blend(Color a, Color b, float t) {
  t = tw::Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A local static is created on first use, so the list exists whichever pad wakes first.
std::vector<Spring_Jump*>& WokenPads() {
  static std::vector<Spring_Jump*> pads;
  return pads;
}

}  // namespace

// The last entry fills the gap, so removal is cheap but the list keeps no order. A pad that never
// woke is not found and changes nothing.
Spring_Jump::~Spring_Jump() {
  auto& pads = WokenPads();
  if (auto it = std::find(pads.begin(), pads.end(), this); it != pads.end()) {
    *it = pads.back();
    pads.pop_back();
  }
}

void Spring_Jump::Awake() { WokenPads().push_back(this); }

// This is the live list, not a copy: destroying or waking a pad while walking over it upsets the
// walk.
const std::vector<Spring_Jump*>& Spring_Jump::Woken() { return WokenPads(); }

void Spring_Jump::DeclareMethods(tw::MethodList& m) { m.Add("ArchGo_Do", &Spring_Jump::ArchGo_Do, this); }

// The name decides the factors. If it holds both words the spring values win, and with neither the
// factors stay as they were.
void Spring_Jump::Start() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  if (TextOps::Contains(name(), "tramp")) {
    jumpSpeedFactor = gm->tr_JumpSpeed;
    jumpHeightFactor = gm->tr_JumpHeight;
  }
  if (TextOps::Contains(name(), "spring")) {
    jumpSpeedFactor = gm->slp_JumpSpeed;
    jumpHeightFactor = gm->slp_JumpHeight;
  }
}

void Spring_Jump::Update() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  GameObject* pivot = gm->PlayerPivot.get();
  GameObject* lead = gm->Char1M.get();
  if (!pivot || !lead) return;

  const Vector3 own = transform()->Position();
  const Vector3 pivotPos = pivot->transform()->Position();
  // Measured to the pivot, the weave does not count; measured to the visible lead, the player has
  // to steer onto the pad.
  const Vector3 measured = (LineChk || LastJump) ? pivotPos : lead->transform()->Position();
  distPlayer = Vector3::Distance(own, measured);

  if (ArchPoint && !LastJump) {
    // With DistThresh 3 an arch arms when the pivot is less than 3 before it and counts as missed
    // once the pivot is 0.5 or more past it. In between, each frame checks whether the measured
    // point came close enough.
    const float dz = own.z - pivotPos.z;
    if (dz < DistThresh) {
      if (padState > 1) return;  // passed or missed: final
      if (dz > -0.5f) {
        padState = 1;  // armed
        if (distPlayer < DistThresh) PassArch();
        return;
      }
    }
    // Out of the arming window: an arch armed and not passed was missed.
    if (padState == 1) {
      gm->ar_MissCount += 1;
      padState = 3;
    }
    return;
  }

  if (distPlayer >= DistThresh) return;
  if (LastJump) {
    if (padState <= 0) TriggerJump();  // the finish pad fires once
  } else if (gm->Jump < 1 || gm->Jump > 3) {
    TriggerJump();  // again only once the running jump has landed
  }
}

// Writes everything the pad contributes into the GameManager before calling JumpStart. Height and
// speed are products, so a factor of 2 with a power of 1.5 gives 3.
void Spring_Jump::TriggerJump() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  padState = 1;
  gm->Jump = 0;
  gm->JumpHeightAdd = jumpHeightFactor * InfusedJumpPower;
  gm->JumpSpeedAdd = jumpSpeedFactor * InfusedJumpSpeed;
  if (TextOps::Contains(name(), "tramp")) {
    // The whole row waves: the trampolines beside this one at the same z.
    PlayState(gameObject(), "wave");
    const Vector3 own = transform()->Position();
    if (Transform* parent = transform()->Parent())
      for (Transform* c : parent->Children()) {
        if (c == transform()) continue;
        // The z values are compared exactly, so a sibling that is even slightly off does not wave.
        const Vector3 p = c->Position();
        if (p.z == own.z && p.x != own.x) PlayState(c->gameObject(), "wave");
      }
    // A trampoline lands one spacing further on: at z 40 with spacing 12 the jump runs from 40 to
    // 52. The height worked out above is replaced too, so only the speed factor counts here.
    Jump_Pos = {own.z, own.z + gm->TrampolinesSpacing};
    gm->JumpHeightAdd = gm->Trampolines_JumpHeight;
  }
  gm->j_Pos = Jump_Pos;
  if (LastJump) gm->LastJump = true;
  gm->JumpStart();
}

void Spring_Jump::PassArch() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  // Raised once per passed arch or group, since ArchGo_Do does not touch the speed. At 10 with a
  // step of 1 and an upper limit of 10.5 it ends at 10.5.
  gm->move_targetSpeed =
      tw::Mathf::Clamp(gm->move_targetSpeed + gm->move_SpeedAdd, gm->move_Limits.x, gm->move_Limits.y);
  debS = "aGo";
  // The arch sits in a holder and the holders share one group. Marking every arch there as passed
  // keeps the neighbours from being counted as missed.
  if (MultiArches) {
    Transform* parent = transform()->Parent();
    Transform* group = parent ? parent->Parent() : nullptr;
    if (group) {
      // A copy: lighting an arch must not disturb the walk over the group.
      const std::vector<Transform*> holders = group->Children();
      for (Transform* holder : holders) {
        if (holder->ChildCount() < 1) continue;
        if (auto* arch = holder->GetChild(0)->gameObject()->GetComponent<Spring_Jump>()) arch->ArchGo_Do();
      }
    }
    // An arch that is not laid out inside its own group still counts as passed, or it would
    // stay armed and raise the speed again on every frame.
    if (padState < 2) ArchGo_Do();
  } else {
    ArchGo_Do();
  }
}

void Spring_Jump::ArchGo_Do() {
  // Set before the child check, so an arch without a pass effect still counts as passed and only
  // skips the light.
  padState = 2;
  debS += ": aDo";
  if (transform()->ChildCount() < 1) return;
  GameManager* gm = GameManager::instance.get();
  auto* renderer = gameObject()->GetComponent<tw::MeshRenderer>();
  // A light still running is stopped first, or two routines would write the same materials.
  if (!archRoutine->IsNone()) StopRoutine(*archRoutine);
  *archRoutine = StartRoutine(ArchLightRoutine(renderer, gm ? gm->Arch_Def : nullptr, gm ? gm->Arch_Pass : nullptr));
}

// Runs once per frame until archLightTime is over. The renderer comes as a handle and is looked up
// again each frame, because it may be gone by the time the routine resumes.
tw::Routine Spring_Jump::ArchLightRoutine(tw::Handle<tw::MeshRenderer> rendererHandle, tw::MaterialPtr def,
                                          tw::MaterialPtr pass) {
  if (transform()->ChildCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(true);  // the pass effect
  float t = 0;
  bool bounced = false;
  debS += ": aAnim";
  // The glow's own colour, taken before the renderer makes its own copy of the material.
  Color glowBase = Color::white();
  if (tw::MeshRenderer* r = rendererHandle.get(); r && !r->sharedMaterials().empty() && r->sharedMaterials()[0])
    glowBase = r->sharedMaterials()[0]->color();
  for (;;) {
    if (t <= -1) co_return;
    if (t < archLightTime) {
      t += tw::Time::DeltaTime();
      const float k = archLightTime > 0 ? t / archLightTime : 1.0f;
      // The curve shapes the glow's alpha and emission, while kc is plain linear progress for the
      // texture scroll and the frame colour. At 0.3 s of 0.6 s, kc is 0.5: half the offset is left
      // and the frame is halfway between its two materials.
      const float v = tw::Mathf::Clamp01(ArchFx.Evaluate(k));
      const float kc = tw::Mathf::Clamp01(k);
      if (tw::MeshRenderer* r = rendererHandle.get()) {
        if (tw::MaterialPtr glow = r->MaterialAt(0)) {
          glow->SetColor("_Color", {glowBase.r, glowBase.g, glowBase.b, a_Color * v});
          glow->SetColor("_Emmision", {glowBase.r, glowBase.g, glowBase.b, a_Emiss * v});
          glow->SetTextureOffset("_MainTex", {0, OffestW * (1 - kc)});
        }
        if (def && pass)
          if (tw::MaterialPtr frame = r->MaterialAt(1)) {
            frame->SetColor(Blend(def->color(), pass->color(), kc));
            frame->SetColor("_EmissionColor",
                            Blend(def->GetColor("_EmissionColor"), pass->GetColor("_EmissionColor"), kc));
          }
      }
      // Tested only while the light runs, so archBounceDelay must be below archLightTime for the
      // bounce to be certain.
      if (t > archBounceDelay && !bounced) {
        PlayState(gameObject(), "bounce");
        bounced = true;
      }
    } else {
      // Ends the routine at the top of the loop on the next frame.
      t = -10;
    }
    co_await tw::NextFrame{};
  }
}
