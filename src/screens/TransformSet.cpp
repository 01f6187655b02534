/*
 * Sets a local position at start, directly or through a delayed call by its registered name.
 */
#include "screens/TransformSet.h"

#include "platform/scene/Transform.h"

void TransformSet::Start() {
  if (delay <= 0)
    ApplyLocalPosition();
  else
    Invoke("ApplyLocalPosition", delay);
}

void TransformSet::ApplyLocalPosition() { transform()->SetLocalPosition(Pos); }
