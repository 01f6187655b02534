#pragma once
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

namespace tw {

/// A capsule along one local axis: `height` is the full length end to end, caps included (a
/// height below twice the radius gives a sphere). Under scale the radius takes the larger of
/// the two other axes.
class CapsuleCollider final : public Collider {
  TW_COMPONENT(CapsuleCollider)

 public:
  /// The local axis the capsule lies along.
  enum Axis { X = 0, Y = 1, Z = 2 };

  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, int direction = Y, Vector3 center = {})
      : center_(center), radius_(radius), height_(height), direction_(direction) {}

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 c);
  float Radius() const { return radius_; }
  void SetRadius(float r);
  float Height() const { return height_; }
  void SetHeight(float h);
  /// 0 = x, 1 = y, 2 = z; other values are logged and ignored.
  int Direction() const { return direction_; }
  void SetDirection(int axis);
  ShapeKind Kind() const override { return ShapeKind::Capsule; }

 private:
  Vector3 center_{};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = Y;
};

}  // namespace tw
