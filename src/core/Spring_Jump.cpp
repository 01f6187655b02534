#include "core/Spring_Jump.h"

#include "core/GameManager.h"
#include "core/TextOps.h"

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
