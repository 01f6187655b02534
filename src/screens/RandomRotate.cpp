/*
 * Applies two random turns per update; the second uses the right axis as the first left it.
 */
#include "screens/RandomRotate.h"

#include "platform/math/Random.h"
#include "platform/scene/Transform.h"

void RandomRotate::Update() {
  transform()->Rotate(tw::Vector3::up(), tw::Random::Range(-range, range), tw::Space::Self);
  transform()->Rotate(tw::Vector3::right(), tw::Random::Range(-range, range), tw::Space::Self);
}
