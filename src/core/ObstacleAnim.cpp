/*
 * Drives an obstacle's entrance from two progress values, moveT and scaleT. Start records the end
 * points and flattens the body; Update then watches the player's distance and runs the steps.
 * MoveInStep advances the slide and switches scalingOn, which lets ScaleInStep grow the body while
 * the slide may still be going on.
 */
#include "core/ObstacleAnim.h"

#include "carving/RuntimeCircleClipper.h"
#include "core/GameManager.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

using tw::Vector3;

namespace {

/// The run speed relative to the speed the move and scale timings are given at.
float SpeedFactor(const GameManager& gm) { return gm.MoveSpeed / 0.05f; }

}  // namespace

void ObstacleAnim::Start() {
  fromPos = transform()->Position();
  if (transform()->ChildCount() > 0) {
    tw::Transform* body = transform()->GetChild(0);
    fromScale = {0, body->LocalScale().y, 0};
    body->SetLocalScale(fromScale);
  }
  if (tw::Transform* pos = transform()->Find("Pos")) {
    hasTarget = true;
    // Read once as a world position, because "Pos" is a child and travels along as soon as the
    // obstacle moves.
    toPos = pos->Position();
  }
}

void ObstacleAnim::Update() {
  GameManager* gm = GameManager::instance.get();
  tw::GameObject* pivot = gm ? gm->PlayerPivot.get() : nullptr;
  if (!pivot) return;
  const Vector3 player = pivot->transform()->Position();
  distPlayer = Vector3::Distance(transform()->Position(), player);
  // Once in place and grown there is nothing left to dig: the obstacle stays as it is.
  if (Finished()) return;
  const float reach = DistMoveThresh + gm->obst_ActivationObstaclesAdd;
  // A slide that has begun carries on even if the player gets out of reach.
  const bool moving = moveT > 0 && moveT < 1;
  const bool near = ForwardDistanceCheck ? transform()->Position().z - player.z < reach : distPlayer < reach;
  if (moving || near) MoveInStep();
  if (scalingOn) ScaleInStep();
}

void ObstacleAnim::MoveInStep() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  // With the default moveSpeed 2, an obst_MoveSpeedAdd of 1 and a run speed of 0.05, the slide
  // takes half a second. Progress counts even without a "Pos" child, so the scale-in still starts.
  moveT += gm->obst_MoveSpeedAdd * tw::Time::DeltaTime() * moveSpeed * SpeedFactor(*gm);
  if (transform()->ChildCount() > 0 && moveT < 1 && hasTarget)
    transform()->SetPosition(fromPos + (toPos - fromPos) * tw::Mathf::Clamp01(aMoveIntro.Evaluate(moveT)));
  if (moveT > MoveScale_Thresh) scalingOn = true;
  if (RuntimeCircleClipper* brush = RuntimeCircleClipper::instance.get()) brush->Dig_Move(gameObject());
}

void ObstacleAnim::ScaleInStep() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  scaleT += gm->obst_ScaleSpeedAdd * moveSpeed * tw::Time::DeltaTime() * scaleSpeed * SpeedFactor(*gm);
  if (scaleT < 1) {
    if (transform()->ChildCount() > 0)
      transform()->GetChild(0)->SetLocalScale(fromScale + (EndScale - fromScale) *
                                                              tw::Mathf::Clamp01(aScaleIntro.Evaluate(scaleT)));
  } else {
    scalingOn = false;
  }
}
