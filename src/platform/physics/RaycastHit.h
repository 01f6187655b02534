#pragma once
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Handle.h"

namespace tw {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// What a ray or sphere cast met. Safe to keep: the collider is a weak handle.
struct RaycastHit {
  /// World point of the hit (for a sphere cast, the point on the surface that was met).
  Vector3 point;
  /// Surface normal at the hit, in world space, facing the cast.
  Vector3 normal;
  /// Distance along the cast from its origin.
  float distance = 0.0f;
  /// Triangle of the mesh that was hit (index into the mesh's triangles, all submeshes one
  /// after another, divided by 3); -1 for other colliders.
  int triangleIndex = -1;
  /// Texture coordinate of the mesh at the hit (first UV set), interpolated over the triangle
  /// of the mesh the collider was built from; zero when there is none.
  Vector2 textureCoord;
  /// The same for the mesh's second UV set; zero when the mesh has none.
  Vector2 textureCoord2;
  /// The collider hit; none when the record is empty.
  Handle<Collider> collider;

  /// The body the collider moves with, or nullptr.
  Rigidbody* rigidbody() const;
  /// The hit collider's object and transform, or nullptr.
  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace tw
