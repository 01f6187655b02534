// The jump state machine: take-off, flight, landing, squash, settle; the final jump toward the
// reward field with its bounce; and the two landing checks that can end the run.
#include "core/GameManager.h"
#include "core/TextOps.h"
#include "platform/base/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/NumberText.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

using tw::AnimationCurve;
using tw::FloatToText;
using tw::GameObject;
using tw::Keyframe;
using tw::Log;
using tw::Transform;
using tw::Vector3;
using tw::Mathf::Clamp;
using tw::Mathf::Clamp01;
using tw::Mathf::Lerp;

namespace {

/// (v - a) / (b - a), clamped to 0..1; 0 for an empty range.
float Fraction(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

// The jump switches this to 0 in flight and back to 1 on landing; either material may be missing.
void SetZWrite(const tw::MaterialPtr& m1, const tw::MaterialPtr& m2, float v) {
  if (m2) m2->SetFloat("_ZWrite2", v);
  if (m1) m1->SetFloat("_ZWrite2", v);
}

void SetAlpha(const tw::MaterialPtr& m, float a) {
  if (!m) return;
  // The colour is read back first so that only its alpha changes.
  tw::Color c = m->color();
  c.a = a;
  m->SetColor(c);
}

void SetScale(const tw::Handle<GameObject>& h, Vector3 s) {
  if (GameObject* g = h.get()) g->transform()->SetLocalScale(s);
}

/// The three keys of a jump's height over road distance: up from `from`, peak `peak` halfway,
/// down to `to`, leaving and meeting the road with the given slopes.
AnimationCurve HeightCurve(float from, float to, float peak, float outSlope, float inSlope) {
  // A jump from 100 to 140 peaks at 120. The keys are road distances, so the curve is evaluated
  // with the player's z, not with time.
  const float mid = from + (to - from) * 0.5f;
  return AnimationCurve{Keyframe(from, 0, 0, outSlope), Keyframe(mid, peak, 0, 0), Keyframe(to, 0, inSlope, 0)};
}

}  // namespace

// A request in mid-flight is ignored; in any other phase the jump starts over. Calling JumpUpdate
// here makes take-off and the first flight step happen at once.
void GameManager::JumpStart() {
  if (Jump == 2) return;
  Jump = 1;
  JumpUpdate();
}

void GameManager::SetTrailAlphas(float a) {
  SetAlpha(Char1Mat, a);
  SetAlpha(Char2Mat, a);
}

void GameManager::ClearTrails() {
  for (const auto* p : {&PaintP1, &PaintP2})
    if (GameObject* g = p->get())
      if (auto* trail = g->GetComponent<tw::TrailRenderer>()) trail->Clear();
}

bool GameManager::PastLanding(float z) const {
  // Compared as distances, not as a ratio: a landing at z 0 or behind it must still land there.
  return z > j_Pos.y;
}

// Returns to the grounded state from any phase. The landing range in j_Pos, LastJump and
// jumpMoveBoost are left as they are.
void GameManager::ClearJumpState() {
  Jump = 0;
  jumpAdd = 0;
  squishTime = 0;
  JumpHeightAdd = 0;
  JumpSpeedAdd = 0;
  if (GameObject* body = jumpBody.get()) body->transform()->SetLocalPosition({});
  SetScale(char1Mesh, Vector3::one());
  SetScale(char2Mesh, Vector3::one());
  SetZWrite(Char1Mat, Char2Mat, 1);
}

// Jump runs 1 take-off, 2 flight, 3 landed, 4 squash or bounce, 5 settle, 6 done, then 0. The
// checks stand in ascending order so that a phase that ends passes on within the same call: a
// landing goes from 2 through 3 to 4 in one frame.
void GameManager::JumpUpdate() {
  const float dt = tw::Time::DeltaTime();
  if (Jump == 1) JumpTakeOff();
  // False means a hit in flight has ended the run, so no later phase may act.
  if (Jump == 2 && !JumpInAir(dt)) return;
  if (Jump == 3) JumpLanded();
  if (Jump == 4) JumpSquashOrBounce(dt);
  if (Jump == 5) JumpSettle(dt);
  if (Jump == 6) Jump = 0;
}

// This is the world height, whereas SetJumpBodyHeight writes a local one. Without a body it is 0,
// so landing then depends on distance alone.
float GameManager::JumpBodyY() const {
  GameObject* body = jumpBody.get();
  return body ? body->transform()->Position().y : 0.0f;
}

void GameManager::SetJumpBodyHeight(float y) {
  if (GameObject* body = jumpBody.get()) body->transform()->SetLocalPosition({0, y, 0});
}

Vector3 GameManager::Char1Position() const { return Char1M ? Char1M->transform()->Position() : Vector3(); }

void GameManager::JumpTakeOff() {
  jumpAdd = 0;
  Jump = 2;
  Log::Info("Jump_1");
  SetTrailsTime(1.4f, PlayerZ() < finRoadDist);
  SetCharRenderQueues();
  if (!LastJump) {
    // For a normal jump j_Pos must already hold the start (x) and landing (y) as road distances.
    // The last jump computes its own below.
    aJumpCurve = HeightCurve(j_Pos.x, j_Pos.y, 1, 0.1f, -0.14f);
    const float length = j_Pos.y - j_Pos.x;
    // A jump from 100 to 130 gets no boost; one to 131 does.
    if (length > 30) jumpMoveBoost = FarJump_MoveBoost;
    Log::Info("jumpDist: " + FloatToText(length) + " -start " + FloatToText(j_Pos.x) + " -end " + FloatToText(j_Pos.y));
  } else {
    Log::Info("Jump_Last 1");
    noHit_Force = true;
    if (GameObject* endCam = pEndCam.empty() ? nullptr : pEndCam[0].get()) {
      const tw::Camera* cam = endCam->GetComponentInChildren<tw::Camera>(true);
      StartRoutine(EndCamRoutine(endCam->transform()->LocalEulerAngles(), endCam->transform()->LocalPosition(),
                                 cam ? cam->fieldOfView : baseFov));
    }
    aJumpCurve = AnimationCurve();
    // CoinCollect and others also store objects here, so a leftover must not pass for the reward
    // field when the search finds none.
    tempObj = nullptr;
    if (GameObject* root = BG_Parent.get())
      for (Transform* c : root->transform()->Children())
        if (TextOps::Contains(c->gameObject()->name, "reward")) {
          tempObj = c->gameObject();
          break;
        }
    float rewardZ = finDist;
    if (tempObj)
      rewardZ = tempObj->transform()->Position().z;
    else
      Log::Error("Jump_Last: no reward field under the level root; landing behind the finish pad");
    // With a target speed of 24, a lower limit of 10 and a step of 2, the level is 7. The log
    // shows the unclamped value.
    const float rawLevel = (move_targetSpeed - move_Limits.x) / move_SpeedSub;
    speedLevel = Clamp(rawLevel, 0.0f, 14.0f);
    j_Pos.x = PlayerZ();
    // A faster run lands farther into the field. With offset 5, reward z 510, spacing 20 and level
    // 7 the landing is at 655; with finDist 500 the cap is 805.
    j_Pos.y = Clamp(endLand_PosOffset + rewardZ + endLand_Spacing * speedLevel, 0.0f, finDist + 305);
    Log::Info("Jpos:" + FloatToText(j_Pos.x) + " - " + FloatToText(j_Pos.y) + " -- " + FloatToText(rawLevel));
    // Longer jumps get flatter ends: level 7 divides the slopes by 3.5, and levels up to 2 leave
    // them unchanged.
    const float s = Clamp(speedLevel * 0.5f, 1.0f, 100.0f);
    aJumpCurve = HeightCurve(j_Pos.x, j_Pos.y, 1, 0.05f / s, -0.05f / s);
    aTrailJump.AddKey(0, 1);
    SetZWrite(Char1Mat, Char2Mat, 1);
  }
}

// Returns false only for a hit in flight. A landing without ground returns true, but has set Jump
// to 0, so the later phases are skipped as well.
bool GameManager::JumpInAir(float dt) {
  const float z = PlayerZ();
  SetZWrite(Char1Mat, Char2Mat, 0);
  if (LastJump) jumpMoveBoost = Lerp(jumpMoveBoost, LastJump_Speed, dt);
  SetJumpBodyHeight(Lerp(0, JumpHeight + JumpHeightAdd, aJumpCurve.Evaluate(z)));
  const float progress = Fraction(j_Pos.x, j_Pos.y, z);
  SetTrailAlphas((LastJump ? aTrailJumpFin : aTrailJump).Evaluate(progress));
  // Height alone is not enough, because the body is just as low right after take-off.
  b1 = JumpBodyY() < 1 && PastLanding(z);
  jumpAdd = progress;
  if (b1) {
    Jump = 3;
    b1 = false;
    if (LastJump) {
      GroundSplashes(LastSplash_OffDelay);
      ClearTrails();
    } else {
      noHit_Force = false;
      shieldTimer = 0;
      // A landing with nothing within 5 units below ends the run. With finDist 500 this is checked
      // at z 480 but not at 490.
      if (finDist - z > 15 && !tw::Physics::Raycast(Char1Position(), Vector3::down(), 5.0f, tw::Physics::AllLayers)) {
        hpLeft = 0;
        b1 = true;
        ObstacleHit(1);
        // Replaces the 3 set above, so JumpLanded does not run after the run has ended.
        Jump = 0;
      } else {
        GroundSplashes(Splashes_OffDelay);
        ClearTrails();
      }
    }
  } else {
    tw::RaycastHit hit;
    // The ray reaches only 0.5 below the character, and a hit point at 0.2 or lower does not count
    // as an obstacle.
    if (finDist - z > 5 && tw::Physics::Raycast(Char1Position(), Vector3::down(), hit, 0.5f, ObstLayers) &&
        z > 0.5f * j_Pos.y && hit.point.y > 0.2f) {
      tw::Collider* c = hit.collider.get();
      Log::Info("Fly HIt: " + (c ? c->name() : std::string()));
      hpLeft = 0;
      b1 = true;
      // A hit with no point left: the shells break and the run ends.
      ObstacleHit(0);
      Jump = 0;
      return false;
    }
  }
  return true;
}

void GameManager::JumpLanded() {
  squishTime = 0;
  Jump = 4;
  SetZWrite(Char1Mat, Char2Mat, 1);
  if (!LastJump) {
    jumpMoveBoost = 0;
  } else {
    speedLevel = Clamp((move_targetSpeed - move_Limits.x) / move_SpeedSub, 0.0f, 14.0f);
    j_Pos.x = PlayerZ();
    // The bounce reuses j_Pos, from the current position to a random distance ahead. PastLanding
    // then tests against the new end.
    j_Pos.y = j_Pos.x + tw::Random::Range(LastBounce_Distance.x, LastBounce_Distance.y);
    aJumpCurve = HeightCurve(j_Pos.x, j_Pos.y, LastBounce_Height, 0.5f, -0.5f);
  }
}

void GameManager::JumpSquashOrBounce(float dt) {
  const float z = PlayerZ();
  if (!LastJump) {
    jumpAdd += dt * (JumpSpeedAdd != 0 ? JumpSpeedAdd : 1.0f);
    SetJumpBodyHeight(Lerp(0, JumpHeight + JumpHeightAdd, aJumpCurve.Evaluate(Clamp01(jumpAdd))));
    SetTrailAlphas(Clamp01(jumpAdd * 2));
    if (z < finRoadDist) SetTrailsTime(0, false);
    squishTime += dt * SquishSpeed;
    // The squash runs on a scale of 0 to 10: a SquishSpeed of 40 takes 0.25 s, and a squishTime of
    // 5 samples the curve at 0.5.
    const float squash = Clamp01(aSquishCurve.Evaluate(squishTime / 10));
    const Vector3 scale = Vector3::Lerp(Vector3::one(), SquishScale1, squash);
    SetScale(char1Mesh, scale);
    SetScale(char2Mesh, scale);
    if (squishTime > 10 && jumpAdd > 0.9f) {
      // Starting from 0 makes JumpSettle last about 0.9 s after a normal jump.
      jumpAdd = 0;
      Jump = 5;
    }
  } else {
    // Set anew each frame, not accumulated: MoveSpeed 20 and a factor of 0.4 give -8.
    jumpMoveBoost = -(MoveSpeed * LastBounce_Speed);
    const float c = aJumpCurve.Evaluate(z);
    // Heights below 1 are squared, 0.5 becoming 0.25, which softens the bounce near the road; 3
    // stays 3 and negative values become 0.
    SetJumpBodyHeight(c * Clamp01(c));
    SetTrailAlphas(aTrailJump.Evaluate(Fraction(j_Pos.x, j_Pos.y, z)));
    // Already above the 0.9 that JumpSettle waits for, so the last jump settles in the same call
    // in which its bounce lands.
    jumpAdd = 1;
    if (JumpBodyY() < 1 && PastLanding(z)) {
      b1 = true;
      Jump = 5;
      GroundSplashes(0);
    } else {
      b1 = false;
    }
  }
}

void GameManager::JumpSettle(float dt) {
  // The height and speed additions last for one jump only; the next starts from the base values.
  JumpHeightAdd = 0;
  JumpSpeedAdd = 0;
  SetJumpBodyHeight(0);
  SetScale(char1Mesh, Vector3::one());
  SetScale(char2Mesh, Vector3::one());
  jumpAdd += dt;
  if (jumpAdd > 0.9f) {
    jumpAdd = 0;
    Jump = 6;
    if (LastJump) {
      noHit_Force = false;
      Moving = -2;
      shieldTimer = 0;
      // Hands over to the reward probe, which leads to LevelFinish. Jump is already 6 and becomes
      // 0 in this same JumpUpdate, so the routine starts once per last jump.
      StartRoutine(RewardLandRoutine());
    }
  }
}
