#pragma once
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Handle.h"

namespace tw {

class Collider;
class GameObject;
class ParticleSystem;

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

/// Collision of a particle system's particles with the physics world: each particle's path over
/// a step is cast against the colliders of the system's collision layers. A particle that meets
/// one bounces off it (losing speed and life as the system says) and an event is recorded; with
/// collision messages on, every object met gets OnParticleCollision(the system's object) and the
/// system's own object gets OnParticleCollision(the object met), once per object per step.
class ParticleCollisions {
 public:
  /// Moves the particles of `system` by their velocity over `dt`, colliding as described, and
  /// replaces the system's collision events with this step's. Called by the system's simulation.
  static void Step(ParticleSystem& system, float dt);
  /// Sends this step's collision messages (after the step; callbacks may change the scene).
  static void SendMessages(ParticleSystem& system);
};

}  // namespace tw
