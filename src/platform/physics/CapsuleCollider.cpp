/*
 * Each setter stores its value before calling ShapeChanged; radius and height drop their sign.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>
#include <string>

#include "platform/base/Log.h"

namespace tw {

void CapsuleCollider::SetCenter(Vector3 c) {
  center_ = c;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = std::fabs(r);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = std::fabs(h);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // A refused axis returns before the store, so the old direction stays and no change is reported.
  if (axis < X || axis > Z) {
    Log::Error("CapsuleCollider: direction " + std::to_string(axis) + " is not 0 (x), 1 (y) or 2 (z)");
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

}  // namespace tw
