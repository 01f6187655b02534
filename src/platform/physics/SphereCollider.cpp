/*
 * Stores a sphere's new centre or radius, then reports the shape change.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace tw {

void SphereCollider::SetCenter(Vector3 c) {
  center_ = c;
  ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  radius_ = std::fabs(r);
  ShapeChanged();
}

}  // namespace tw
