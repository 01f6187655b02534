#pragma once
#include "platform/math/Bounds.h"
#include "platform/math/IndexRange.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace tw {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderEntry;
}

/// Base of the collision shapes. A collider takes part in physics while it is enabled and its
/// object is active in the hierarchy, and follows its object's world placement, scale included
/// (a zero scale is clamped to a tiny one so the shape stays valid). Colliders on or under an
/// object with a Rigidbody move with that body; the others stand still unless their object moves.
class Collider : public Component {
 public:
  enum class ShapeKind { Box, Sphere, Capsule, Mesh };

  Collider() = default;
  /// A copy has the same settings and its own place in the physics world.
  Collider(const Collider&) = default;
  ~Collider() override;

  /// A trigger reports overlaps through OnTriggerEnter/Stay/Exit instead of pushing bodies.
  /// Queries hit triggers unless told not to.
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);
  /// The body this collider moves with (the nearest Rigidbody on its object or above it), or
  /// nullptr; also nullptr while the collider is not in the physics world.
  Rigidbody* AttachedRigidbody() const;
  /// World-space box around the shape; empty while the collider is not in the physics world.
  Bounds GetBounds() const;

  virtual ShapeKind Kind() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Tells the physics world that the shape's settings changed; `meshGiven` rebuilds a mesh
  /// shape from the mesh's current data.
  void ShapeChanged(bool meshGiven = false);
  /// Tells the physics world that a mesh shape's vertices moved within `moved` (local space,
  /// old and new places) while its triangles stayed the same.
  void ShapeMoved(const Bounds& moved, IndexRange vertices);

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  Transient<detail::ColliderEntry*> entry_;
};

}  // namespace tw
