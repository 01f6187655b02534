#pragma once
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

namespace tw {

/// A sphere, in the object's local space. Under a non-uniform scale it takes the largest axis.
class SphereCollider final : public Collider {
  TW_COMPONENT(SphereCollider)

 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, Vector3 center = {}) : center_(center), radius_(radius) {}

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 c);
  float Radius() const { return radius_; }
  /// Negative radii count as their absolute values.
  void SetRadius(float r);
  ShapeKind Kind() const override { return ShapeKind::Sphere; }

 private:
  Vector3 center_{};
  float radius_ = 0.5f;
};

}  // namespace tw
