// The presentation of a run: render order and colours of the characters (with the ground's
// splat tint), the camera rig's turns and end pose, dust, and the power bar on the finish road.
#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/NumberText.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using tw::Color;
using tw::FloatToText;
using tw::GameObject;
using tw::IntToText;
using tw::Log;
using tw::Quaternion;
using tw::Vector3;
using tw::Mathf::Clamp01;

namespace {

// Lower queues are drawn first, so the trails come before the shells. The landing splashes in
// GroundSplashes use 3002 and fall between the two; keep that order when changing any of these
// numbers.
constexpr int kTrailQueue = 3001;
constexpr int kShellQueue = 3005;

// The camera is expected as the rig's first child. CamRotateRoutine turns the rig and
// EndCamRoutine poses this child, so the child order under the rig matters.
GameObject* CameraOf(const tw::Handle<GameObject>& rig) {
  GameObject* g = rig.get();
  if (!g || g->transform()->ChildCount() == 0) return nullptr;
  return g->transform()->GetChild(0)->gameObject();
}

// Without a material the fallback is white, and black for the emission, so a colour change can run
// with some character materials unset.
Color ColorOf(const tw::MaterialPtr& m) { return m ? m->color() : Color::white(); }
Color EmissionOf(const tw::MaterialPtr& m) { return m ? m->GetColor("_EmissionColor") : Color::black(); }
void SetColorOf(const tw::MaterialPtr& m, Color c) {
  if (m) m->SetColor(c);
}
void SetEmissionOf(const tw::MaterialPtr& m, Color c) {
  if (m) m->SetColor("_EmissionColor", c);
}
Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

void GameManager::SetCharRenderQueues() {
  for (const auto& m : {Char1Mat, Char2Mat})
    if (m) m->SetRenderQueue(kTrailQueue);
  for (const auto& m : {Char1bMat, Char2bMat})
    if (m) m->SetRenderQueue(kShellQueue);
}

// Maps a level to a colour set and leaves the last two entries of the list out of the cycle. With
// 5 colours there are 3 sets, so level 4 gives 1. With fewer than 3 colours the result is -1,
// which callers must check before indexing.
int GameManager::ColorIndex(int level, int colours) {
  const int sets = colours - 2;
  if (sets <= 0) return -1;
  // The second modulo keeps a negative level in range: for level -1 and 3 sets, -1 + 3 = 2.
  const int i = ((level % sets) + sets) % sets;
  return std::clamp(i, 0, colours - 1);
}

void GameManager::ColorChange() {
  // The weave's loop count, which decides whether a release may tie a knot.
  if (OndulateStep == 1) loopsFinished += 1;
  // The loop count above goes on at each call with OndulateStep 1, while the colours change at
  // most once until ColorChangeOnce is reset.
  if (ColorChangeOnce > 0) return;

  // The size of cm_1 sets the cycle for the rainbow list too, which is why cm_Rainbow needs its
  // own bounds check below.
  const int n = static_cast<int>(cm_1.size());
  const int index = ColorIndex(Level, n);
  // The change is spent for this attempt even when the lists cannot give one: the message is
  // logged once, not at every crossing.
  if (index < 0) {
    ColorChangeOnce += 1;
    Log::Warning("ColorChange: cm_1 holds " + IntToText(n) + " colours, at least 3 are needed; the colours stay");
    return;
  }
  tw::MaterialPtr a, b;
  if (ColorType == 1) {
    // Rainbow pairs overlap: index 1 takes entries 1 and 2, and index 2 takes entries 2 and 3. The
    // list therefore needs index + 2 entries.
    if (index + 1 >= static_cast<int>(cm_Rainbow.size())) {
      ColorChangeOnce += 1;
      Log::Warning("ColorChange: cm_Rainbow holds " + IntToText(static_cast<int64_t>(cm_Rainbow.size())) +
                   " colours, the pair at " + IntToText(index) + " needs " + IntToText(index + 2) +
                   "; the colours stay");
      return;
    }
    a = cm_Rainbow[static_cast<size_t>(index)];
    b = cm_Rainbow[static_cast<size_t>(index) + 1];
  } else {
    // cm_1 needs no check, since ColorIndex stays below its size; cm_2 may be shorter.
    if (index >= static_cast<int>(cm_2.size())) {
      ColorChangeOnce += 1;
      Log::Warning("ColorChange: cm_2 holds " + IntToText(static_cast<int64_t>(cm_2.size())) + " colours, index " +
                   IntToText(index) + " is out of range; the colours stay");
      return;
    }
    a = cm_1[static_cast<size_t>(index)];
    b = cm_2[static_cast<size_t>(index)];
  }
  cId = index;
  // Two colour routines would write the same materials in each frame, so the running one is
  // stopped before another starts.
  if (colorRoutine.Running()) {
    StopRoutine(colorRoutine);
    Log::Info("ColorChange STOP");
  }
  // The division by n - 2 cannot be by zero here: a non-negative index means n is at least 3.
  Log::Info("colrs cID = " + IntToText(cId) + " |lvl: " + IntToText(Level) + " |max colors: " + IntToText(n - 2) +
            " |float: " + FloatToText(static_cast<float>(Level) / static_cast<float>(n - 2)));
  if (!a || !b) {
    ColorChangeOnce += 1;
    Log::Warning("ColorChange: colour " + IntToText(cId) + " has no material; the colours stay");
    return;
  }
  colorRoutine = StartRoutine(ColorChangeRoutine(a, b));
  ColorChangeOnce += 1;
}

// Blends both characters from their present colours to the shared middle of a and b, then apart
// again, the first to a and the second to b. The materials are taken by value because the
// coroutine outlives the locals of ColorChange. Both must be non-null, which ColorChange checks.
tw::Routine GameManager::ColorChangeRoutine(tw::MaterialPtr a, tw::MaterialPtr b) {
  constexpr float kSplit = 0.35f;
  const Color ca = a->color(), cb = b->color();
  const Color ea = a->GetColor("_EmissionColor"), eb = b->GetColor("_EmissionColor");
  const Color mid = Color::Lerp(ca, cb, 0.5f);
  const Color midEmission = Color::Lerp(ea, eb, 0.5f);
  // The start colours are read once, before the loop writes to these materials. Reading them anew
  // in each frame would make the blend chase its own result.
  const Color shell1 = WithAlpha(ColorOf(Char1bMat), 1), shell2 = WithAlpha(ColorOf(Char2bMat), 1);
  Color trail1 = ColorOf(Char1Mat), trail2 = ColorOf(Char2Mat);
  const Color em1b = EmissionOf(Char1bMat), em2b = EmissionOf(Char2bMat);
  const Color em1 = EmissionOf(Char1Mat), em2 = EmissionOf(Char2Mat);
  Color trailMid = mid;
  float t = 0;
  while (t < 1) {
    // t runs from 0 to 1 in 1 / ColorLerpSpeed seconds: a speed of 0.5 takes 2 s. The last pass
    // has t at 1 or above, so the end values are written before the loop ends.
    t += tw::Time::DeltaTime() * ColorLerpSpeed;
    if (t < kSplit) {
      const float f = 2 * t;
      // The jump states drive the trails' alpha: it is kept as it is now.
      trail1.a = ColorOf(Char1Mat).a;
      trail2.a = ColorOf(Char2Mat).a;
      // One middle colour serves both trails, with the alpha of the first.
      trailMid.a = trail1.a;
      SetColorOf(Char1Mat, Color::Lerp(trail1, trailMid, f));
      SetColorOf(Char1bMat, Color::Lerp(shell1, mid, f));
      SetColorOf(Char2Mat, Color::Lerp(trail2, trailMid, f));
      SetColorOf(Char2bMat, Color::Lerp(shell2, mid, f));
      SetEmissionOf(Char1bMat, Color::Lerp(em1b, midEmission, f));
      SetEmissionOf(Char2bMat, Color::Lerp(em2b, midEmission, f));
      SetEmissionOf(Char1Mat, Color::Lerp(em1, midEmission, f));
      SetEmissionOf(Char2Mat, Color::Lerp(em2, midEmission, f));
      // This blend starts from the value left by the previous frame, not from a stored start, so
      // it closes in on 0.88 faster than f alone suggests.
      for (const auto& m : {Char1bMat, Char2bMat})
        if (m) m->SetFloat("_Glossiness", tw::Mathf::Lerp(m->GetFloat("_Glossiness"), 0.88f, f));
    } else {
      // g starts at 0 at the split and reaches 1 at t = 0.85, so the final colours stand before
      // the loop ends.
      const float g = 2 * (t - kSplit);
      SetColorOf(Char1Mat, Color::Lerp(trailMid, WithAlpha(ca, ColorOf(Char1Mat).a), g));
      SetColorOf(Char1bMat, Color::Lerp(mid, ca, g));
      SetColorOf(Char2Mat, Color::Lerp(trailMid, WithAlpha(cb, ColorOf(Char2Mat).a), g));
      SetColorOf(Char2bMat, Color::Lerp(mid, cb, g));
      SetEmissionOf(Char1bMat, Color::Lerp(midEmission, ea, g));
      SetEmissionOf(Char1Mat, Color::Lerp(midEmission, ea, g));
      SetEmissionOf(Char2bMat, Color::Lerp(midEmission, eb, g));
      SetEmissionOf(Char2Mat, Color::Lerp(midEmission, eb, g));
    }
    // The ground under the pair takes the colours as splats.
    if (GameObject* pivot = PlayerPivot.get()) {
      tw::RaycastHit hit;
      // The ray starts 0.5 above the pivot and is 1 long, so it finds ground down to 0.5 below it.
      // On a miss, the material found last goes on being tinted.
      if (tw::Physics::Raycast(pivot->transform()->Position() + Vector3::up() * 0.5f, Vector3::down(), hit, 1.0f,
                               CollisionLayers)) {
        tw::Collider* c = hit.collider.get();
        auto* r = c ? c->gameObject()->GetComponent<tw::Renderer>() : nullptr;
        if (r && r->material()) GroundSplatColorMat = r->material();
      }
    }
    if (GroundSplatColorMat) {
      GroundSplatColorMat->SetColor("_SplatColor1", Color::Lerp(ColorOf(Char1bMat), ca, t));
      GroundSplatColorMat->SetColor("_SplatColor2", Color::Lerp(ColorOf(Char2bMat), cb, t));
    }
    // The last pass has t of at least 1, so a routine that is not stopped midway ends with full
    // gloss.
    if (t > 0.98f)
      for (const auto& m : {Char1bMat, Char2bMat})
        if (m) m->SetFloat("_Glossiness", 1);
    co_await tw::NextFrame{};
  }
}

// Dust shows while the first character breaks new ground along z. After being set back it stays
// hidden until furthestZ is passed again. It is also hidden during Jump 2 and from finRoadDist on.
void GameManager::DustFx() {
  const float lead = Char1M ? Char1M->transform()->Position().z : 0.0f;
  const bool advancing = Char1M && lead > furthestZ && Jump != 2;
  const bool show = advancing && PlayerZ() < finRoadDist;
  for (const auto* h : {&Char1M, &Char2M}) {
    GameObject* c = h->get();
    tw::Transform* dust = c ? c->transform()->Find("Mesh/dust_fx") : nullptr;
    if (dust && dust->gameObject()->ActiveSelf() != show) dust->gameObject()->SetActive(show);
  }
  // Raised after the comparison above; raising it earlier would make lead > furthestZ false and
  // hide the dust for good.
  if (Char1M && lead > furthestZ) furthestZ = lead;
}

void GameManager::NextCamRotation() {
  if (camRotations.empty()) return;
  // Steps first and then uses the index: with 3 entries, 0 leads to 1, 1 to 2 and 2 back to 0.
  camRotIndex = camRotIndex + 1 >= static_cast<int>(camRotations.size()) ? 0 : camRotIndex + 1;
  if (camRoutine.Running()) StopRoutine(camRoutine);
  camRoutine = StartRoutine(CamRotateRoutine(camRotations[static_cast<size_t>(camRotIndex)], baseFov));
}

// Turns the rig to the given pitch and yaw and eases the field of view. Without a camera the rig
// still turns; without a rig the routine ends.
tw::Routine GameManager::CamRotateRoutine(Vector3 angles, float fov) {
  GameObject* camObj = CameraOf(mCam);
  mainCam = camObj ? camObj->GetComponent<tw::Camera>() : nullptr;
  const tw::Camera* cam0 = mainCam.get();
  const float fov0 = cam0 ? cam0->fieldOfView : fov;
  GameObject* rig = mCam.get();
  if (!rig) co_return;
  const Quaternion r0 = rig->transform()->LocalRotation();
  // The rig keeps its own roll.
  const Quaternion r1 = Quaternion::Euler(angles.x, angles.y, rig->transform()->LocalEulerAngles().z);
  float t = 0;
  while (t < 1) {
    t += tw::Time::DeltaTime() * CamLerpSpeed * (Moving > 1 ? 1.0f : IntroCamLerp);
    // The rig can be destroyed between frames, so the handle is resolved again after each wait.
    rig = mCam.get();
    if (!rig) co_return;
    rig->transform()->SetRotation(Quaternion::Lerp(r0, r1, aCamCurve.Evaluate(t)));
    // With 2 * t the zoom arrives at t = 0.5, halfway through the turn.
    if (tw::Camera* cam = mainCam.get()) cam->fieldOfView = tw::Mathf::Lerp(fov0, fov, 2 * t);
    co_await tw::NextFrame{};
  }
}

// Poses the camera child in step with jumpAdd instead of a timer. Nothing here advances jumpAdd,
// so the routine waits for as long as it stays below 1, and does nothing if it has already reached
// 1.
tw::Routine GameManager::EndCamRoutine(Vector3 endAngles, Vector3 endPos, float endFov) {
  GameObject* camObj = CameraOf(mCam);
  if (!camObj) co_return;
  mainCam = camObj->GetComponent<tw::Camera>();
  const float fov0 = mainCam ? mainCam->fieldOfView : endFov;
  const Quaternion r0 = camObj->transform()->LocalRotation();
  const Quaternion r1 = Quaternion::Euler(endAngles);
  const Vector3 p0 = camObj->transform()->LocalPosition();
  const tw::Handle<GameObject> cam = camObj;
  while (jumpAdd < 1) {
    GameObject* c = cam.get();
    if (!c) co_return;
    // The move is complete at jumpAdd 0.5, while the turn and the zoom use the whole range.
    c->transform()->SetLocalPosition(Vector3::Lerp(p0, endPos, Clamp01(2 * jumpAdd)));
    c->transform()->SetRotation(Quaternion::Lerp(r0, r1, aCamCurve.Evaluate(jumpAdd)));
    if (tw::Camera* m = mainCam.get()) m->fieldOfView = tw::Mathf::Lerp(fov0, endFov, jumpAdd);
    co_await tw::NextFrame{};
  }
}

// Counts the speed steps above the lower limit, with 12 steps for a full bar. With a limit of 10,
// a step of 2 and a target of 22, that is 6 steps and a fill of 0.5. A step that is not positive
// gives 0 instead of a division by zero.
float GameManager::PowerBarTarget() const {
  if (!(move_SpeedSub > 0)) return 0;
  return Clamp01(((move_targetSpeed - move_Limits.x) / move_SpeedSub) / 12.0f);
}

// Runs until CoolShow reaches 3 and the bar has faded out. The fill eases toward PowerBarTarget in
// each frame, so it falls after ArchMissPenalty lowers the target speed.
tw::Routine GameManager::PowerBarRoutine() {
  float a = 0;
  if (tw::Image* fill = fJump_Fill.get()) {
    fill->fillAmount = 0;
    fill->color = fJump_PowColors.Evaluate(0);
  }
  while (true) {
    const float dt = tw::Time::DeltaTime();
    if (tw::Image* fill = fJump_Fill.get()) {
      fill->fillAmount = tw::Mathf::Lerp(fill->fillAmount, PowerBarTarget(), dt * Powerbar_LerpSpeed);
      fill->color = fJump_PowColors.Evaluate(fill->fillAmount);
    }
    tw::CanvasGroup* bar = fJump_PowBar.get();
    if (CoolShow < 3) {
      a += dt;  // fades in over 1 s; keeps growing
      if (bar) bar->alpha = Clamp01(a);
    } else {
      // The clamp drops the surplus gathered while showing: after 5 s, a falls from 5 to 1 at once
      // and the fade-out takes 1 s, not 5.
      a = Clamp01(a - dt);
      if (bar) bar->alpha = a;
      // Tested after the alpha is written, so the bar is left at 0 when the routine ends.
      if (a <= 0) co_return;
    }
    co_await tw::NextFrame{};
  }
}
