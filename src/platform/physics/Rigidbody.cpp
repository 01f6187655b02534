/*
 * Holds a body's settings and passes changes on to the physics world while entry_ is set. Enabling
 * the component adds the body to the world; disabling or destroying it takes it out. Without an
 * entry, velocities are read from and written to the fields alone. Continuous forces gather in
 * pendingForce_, while impulses go to the world at once.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/math/NumberText.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldEntries.h"
#include "platform/scene/Transform.h"

namespace tw {

namespace {
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Rigidbody::~Rigidbody() {
  if (*entry_) (*entry_)->world->RemoveBody(this);
}

void Rigidbody::SetMass(float m) {
  // Written as a negated test so that NaN is turned down too; m <= 0 would let it through.
  if (!(m > 0.0f) || !std::isfinite(m)) {
    Log::Error("Rigidbody: mass must be above zero, not " + FloatToText(m));
    return;
  }
  mass_ = m;
  if (*entry_) (*entry_)->world->BodyChanged(this);
}

void Rigidbody::SetUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  if (*entry_) (*entry_)->world->BodyChanged(this);
}

void Rigidbody::SetIsKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  if (*entry_) (*entry_)->world->BodyChanged(this);
}

Vector3 Rigidbody::Velocity() const { return *entry_ ? (*entry_)->world->BodyVelocity(this, false) : velocity_; }

void Rigidbody::SetVelocity(Vector3 v) {
  if (!Finite(v)) {
    Log::Error("Rigidbody: velocity must be finite");
    return;
  }
  velocity_ = v;
  if (*entry_) (*entry_)->world->SetBodyVelocity(this, v, false);
}

Vector3 Rigidbody::AngularVelocity() const {
  return *entry_ ? (*entry_)->world->BodyVelocity(this, true) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (!Finite(w)) {
    Log::Error("Rigidbody: angular velocity must be finite");
    return;
  }
  angularVelocity_ = w;
  if (*entry_) (*entry_)->world->SetBodyVelocity(this, w, true);
}

// Negative and non-finite values become 0 without a message, and the world is not told of the
// change.
void Rigidbody::SetDrag(float d) { drag_ = std::isfinite(d) && d > 0.0f ? d : 0.0f; }
void Rigidbody::SetAngularDrag(float d) { angularDrag_ = std::isfinite(d) && d > 0.0f ? d : 0.0f; }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!Finite(force)) {
    Log::Error("Rigidbody: AddForce needs a finite vector");
    return;
  }
  // A push on a disabled or kinematic body is dropped, not saved for later.
  if (!*entry_ || isKinematic_) return;
  switch (mode) {
    case ForceMode::Force: *pendingForce_ += force; break;
    // The sum is kept as a force, so with mass 2 an acceleration of 3 adds 6. Impulses go the
    // other way, as a change of velocity: an impulse of 6 passes on 3.
    case ForceMode::Acceleration: *pendingForce_ += force * mass_; break;
    case ForceMode::Impulse: (*entry_)->world->BodyImpulse(this, force / mass_); break;
    case ForceMode::VelocityChange: (*entry_)->world->BodyImpulse(this, force); break;
  }
}

Vector3 Rigidbody::Position() const { return transform()->Position(); }
Quaternion Rigidbody::Rotation() const { return transform()->Rotation(); }

void Rigidbody::OnEnable() { PhysicsWorld::Of(Engine::Current()).AddBody(this); }

void Rigidbody::OnDisable() {
  if (*entry_) (*entry_)->world->RemoveBody(this);
}

}  // namespace tw
