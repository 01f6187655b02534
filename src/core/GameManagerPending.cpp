// Operations of the run controller that the run's other parts build: colours, camera
// routines, dust and the power bar. Until each is
// built it does nothing, so the run controller can call it where it belongs. Replace them
// here, part by part.
#include "core/GameManager.h"

// Character colours, camera routines, dust and the power bar.
void GameManager::SetCharRenderQueues() {}
void GameManager::ColorChange() {
  // The weave's loop count, which decides whether a release may tie a knot.
  if (OndulateStep == 1) loopsFinished += 1;
}
tw::Routine GameManager::ColorChangeRoutine(tw::MaterialPtr, tw::MaterialPtr) { co_return; }
void GameManager::DustFx() {}
void GameManager::NextCamRotation() {}
tw::Routine GameManager::CamRotateRoutine(tw::Vector3, float) { co_return; }
tw::Routine GameManager::EndCamRoutine(tw::Vector3, tw::Vector3, float) { co_return; }
tw::Routine GameManager::PowerBarRoutine() { co_return; }
