#pragma once
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

namespace tw {

/// A box, in the object's local space: its centre and its full size along each axis.
class BoxCollider final : public Collider {
  TW_COMPONENT(BoxCollider)

 public:
  BoxCollider() = default;
  explicit BoxCollider(Vector3 size, Vector3 center = {}) : center_(center), size_(size) {}

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 c);
  Vector3 Size() const { return size_; }
  /// Negative sizes count as their absolute values.
  void SetSize(Vector3 s);
  ShapeKind Kind() const override { return ShapeKind::Box; }

 private:
  Vector3 center_{};
  Vector3 size_{1, 1, 1};
};

}  // namespace tw
