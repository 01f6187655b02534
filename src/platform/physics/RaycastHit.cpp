/*
 * Each accessor resolves the weak collider handle once and asks the collider itself, so an empty
 * record or a destroyed collider gives nullptr.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace tw {

Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->AttachedRigidbody() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
  Collider* c = collider.get();
  return c ? c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c ? c->transform() : nullptr;
}

}  // namespace tw
