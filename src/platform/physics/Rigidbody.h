#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ForceMode.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace tw {

class PhysicsWorld;
namespace detail {
struct BodyEntry;
}

/// A physics body for its object. The colliders on the object and below it (those without a
/// nearer body) make its shape. A dynamic body is moved by the simulation, which writes its
/// pose back to the transform after every physics step; a kinematic one follows its transform
/// and pushes dynamic bodies. Moving the transform of a dynamic body puts it there.
class Rigidbody final : public Component {
  TW_COMPONENT(Rigidbody)

 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody&) = default;
  ~Rigidbody() override;

  /// Mass in kilograms; values at or below zero are logged and ignored.
  float Mass() const { return mass_; }
  void SetMass(float m);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool on);
  /// Linear velocity, world units per second.
  Vector3 Velocity() const;
  void SetVelocity(Vector3 v);
  /// Angular velocity, radians per second about world axes.
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 w);
  /// Linear damping per second (0 = none); the velocity shrinks by 1 - drag x step each step.
  float Drag() const { return drag_; }
  void SetDrag(float d);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);

  /// Pushes a dynamic body; a kinematic one ignores it.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// World pose of the body (the transform's, ignoring scale).
  Vector3 Position() const;
  Quaternion Rotation() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  Vector3 velocity_{};
  Vector3 angularVelocity_{};
  Transient<Vector3> pendingForce_;
  Transient<detail::BodyEntry*> entry_;
};

}  // namespace tw
