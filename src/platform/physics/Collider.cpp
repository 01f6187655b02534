/*
 * Ties a collider to a physics world through entry_: OnEnable registers it with the current
 * engine's world, while the other calls go to the world recorded in the entry and do nothing, or
 * return an empty result, when there is none.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldEntries.h"

namespace tw {

Collider::~Collider() {
  if (*entry_) (*entry_)->world->RemoveCollider(this);
}

void Collider::SetIsTrigger(bool on) {
  // Setting the same value again does not disturb the world.
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const { return *entry_ ? (*entry_)->world->ColliderBody(this) : nullptr; }

Bounds Collider::GetBounds() const { return *entry_ ? (*entry_)->world->ColliderBounds(this) : Bounds(); }

void Collider::OnEnable() { PhysicsWorld::Of(Engine::Current()).AddCollider(this); }

void Collider::OnDisable() {
  if (*entry_) (*entry_)->world->RemoveCollider(this);
}

void Collider::ShapeChanged(bool meshGiven) {
  if (*entry_) (*entry_)->world->ColliderChanged(this, meshGiven);
}

void Collider::ShapeMoved(const Bounds& moved, IndexRange vertices) {
  if (*entry_) (*entry_)->world->ColliderMoved(this, moved, vertices);
}

}  // namespace tw
