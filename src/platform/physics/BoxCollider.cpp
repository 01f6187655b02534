/*
 * Each setter stores its value first, then calls ShapeChanged to tell the physics world.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace tw {

void BoxCollider::SetCenter(Vector3 c) {
  center_ = c;
  ShapeChanged();
}

void BoxCollider::SetSize(Vector3 s) {
  size_ = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  ShapeChanged();
}

}  // namespace tw
