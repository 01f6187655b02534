// Forward motion: the progress marker, the start-area trail masks, the environment panel
// recycling, the missed-arch penalties, the running speed, the forward step and the camera
// follow.
#include "core/GameManager.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

using tw::GameObject;
using tw::Vector3;
using tw::Mathf::Clamp;
using tw::Mathf::Clamp01;
using tw::Mathf::Lerp;

float GameManager::LevelStartSpeed() const {
  return Clamp(baseMoveSpeed + MoveSpeed_LevelAdd * static_cast<float>(Level) - MoveSpeed_LevelAdd, moveAdd_Limits.x,
               moveAdd_Limits.y);
}

float GameManager::ProgressFactor(float z) const {
  // Until the level build has set a finish distance the marker stays at its start.
  return finDist > 0 ? Clamp01(z / finDist) : 0.0f;
}

void GameManager::ProgressAndSpeed() {
  const float step = tw::Time::FixedDeltaTime();
  const float z = PlayerZ();
  MoveProgressMarker(z);
  ShowTrailMasks(z);
  KeepEnvPanelsAhead(z);
  ArchMissPenalty();
  EaseTowardTargetSpeed(step);
  StepForward();
  CamFollow();
}

void GameManager::MoveProgressMarker(float z) {
  if (GameObject* marker = progress_point.get()) {
    Vector3 p = marker->transform()->LocalPosition();
    p.x = Lerp(progressRange.x, progressRange.y, ProgressFactor(z));
    marker->transform()->SetLocalPosition(p);
  }
}

void GameManager::ShowTrailMasks(float z) {
  // The trail masks cover the start area only.
  for (const auto* mask : {&trailMask1, &trailMask2})
    if (GameObject* m = mask->get()) m->SetActive(z < 8);
}

void GameManager::KeepEnvPanelsAhead(float z) {
  if (envPanels.empty()) EnvPanelsUpdate();
  if (!envPanels.empty())
    if (GameObject* first = envPanels.front().get()) {
      const tw::Transform* f = first->transform();
      if (z - f->Position().z > MaxDist + f->LocalScale().z * EnvSpacing) EnvPanelsUpdate();
    }
}

void GameManager::ArchMissPenalty() {
  // Every `ar_MissSubtract` missed arches cost one speed step.
  if (ar_MissCount >= ar_MissSubtract) {
    ar_MissCount = 0;
    archPenalties += 1;
    move_targetSpeed = Clamp(move_targetSpeed - move_SpeedSub, move_Limits.x, move_Limits.y);
  }
}

void GameManager::EaseTowardTargetSpeed(float step) {
  // A jump's boost comes on top of the limits.
  MoveSpeed =
      Clamp(Lerp(MoveSpeed, move_targetSpeed, move_targetLerp * step), move_Limits.x, move_Limits.y) + jumpMoveBoost;
}

void GameManager::StepForward() {
  if (GameObject* pivot = PlayerPivot.get()) pivot->transform()->Translate(moveDir * (-MoveSpeed / MoveAmp));
}

void GameManager::CamFollow() {
  if (IntroAnim <= 0) return;
  followGrade =
      Clamp(followGrade + tw::Time::FixedDeltaTime() * camFollowGradeSpeed, camFollowGrade.x, camFollowGrade.y);
  GameObject* rig = mCam.get();
  GameObject* body = jumpBody.get();
  if (!rig || !body) return;
  const Vector3 at = rig->transform()->Position();
  rig->transform()->SetPosition(at + (body->transform()->Position() - at) * Clamp01(followGrade));
}
