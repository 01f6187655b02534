#pragma once
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Handle.h"

namespace tw {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// One point of a contact, seen from the object that receives the callback.
struct ContactPoint {
  /// World point of the contact.
  Vector3 point;
  /// World normal, pointing from the other collider toward this one.
  Vector3 normal;
  /// Distance between the two surfaces there (negative when they overlap).
  float separation = 0.0f;
  /// This object's collider and the one it touches.
  Handle<Collider> thisCollider;
  Handle<Collider> otherCollider;
};

/// A contact between two colliders, as handed to OnCollisionEnter/Stay/Exit of the components of
/// each side. Everything in it describes the other side.
struct Collision {
  /// The other collider.
  Handle<Collider> collider;
  /// The body the other collider moves with, if any.
  Handle<Rigidbody> rigidbody;
  /// Velocity of the other side relative to this side, at the start of the step.
  Vector3 relativeVelocity;
  /// Points of the contact (none in an exit).
  std::vector<ContactPoint> contacts;

  GameObject* gameObject() const;
  Transform* transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  ContactPoint GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace tw
