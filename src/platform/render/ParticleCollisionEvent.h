#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Handle.h"

namespace tw {

class Collider;
class GameObject;

/// One particle meeting a collider in the last simulation step of its system.
struct ParticleCollisionEvent {
  /// World point where the particle met the surface.
  Vector3 intersection;
  /// World surface normal there, facing the particle.
  Vector3 normal;
  /// The particle's world velocity as it arrived.
  Vector3 velocity;
  /// The collider met.
  Handle<Collider> colliderComponent;
  /// Its object (kept for grouping; may read as none once destroyed).
  Handle<GameObject> other;
};

}  // namespace tw
