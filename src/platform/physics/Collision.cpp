/*
 * Both accessors go through the collider handle and give nullptr when it no longer yields a
 * collider.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace tw {

GameObject* Collision::gameObject() const {
  Collider* c = collider.get();
  return c ? c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
  Collider* c = collider.get();
  return c ? c->transform() : nullptr;
}

}  // namespace tw
