// Operations of the run controller that the run's other parts build: steering and the weave,
// forward motion and camera follow, jumps, probes and hits, pickups and the finish landing,
// colours, camera routines, dust and the power bar. Until each is built it does nothing, so
// the run controller can call it where it belongs. Replace them here, part by part.
#include "core/GameManager.h"

// Steering and the characters' weave.
void GameManager::ReadTouch() {}
void GameManager::CharWeave() {}
void GameManager::aCv(float, int) {}
void GameManager::aCv_Y(float, float, int) {}
void GameManager::TwistSwitch() {}

// Forward motion, progress, speed and camera follow.
void GameManager::ProgressAndSpeed() {}
void GameManager::CamFollow() {}

// Jumps.
void GameManager::JumpStart() {}
void GameManager::JumpUpdate() {}

// Forward probes, hits and shells.
void GameManager::ObstacleCheck() {}
void GameManager::ObstacleHit(int) {}
void GameManager::RestoreShells() {}
void GameManager::Assign_brokenMats() {}
void GameManager::GroundSplashes(float) {}
tw::Routine GameManager::HitBlinkRoutine() { co_return; }

// Coins, finish landing and saved progress (NextLevel is in GameManager.cpp).
void GameManager::CoinCollect(tw::GameObject*) {}
void GameManager::LevelFinish(const std::string&) {}
tw::Routine GameManager::RewardLandRoutine() { co_return; }
void GameManager::SetWin() {}
void GameManager::SpawnConfetti() {}

// Character colours, camera routines, dust and the power bar.
void GameManager::SetCharRenderQueues() {}
void GameManager::ColorChange() {}
tw::Routine GameManager::ColorChangeRoutine(tw::MaterialPtr, tw::MaterialPtr) { co_return; }
void GameManager::DustFx() {}
void GameManager::NextCamRotation() {}
tw::Routine GameManager::CamRotateRoutine(tw::Vector3, float) { co_return; }
tw::Routine GameManager::EndCamRoutine(tw::Vector3, tw::Vector3, float) { co_return; }
tw::Routine GameManager::PowerBarRoutine() { co_return; }
