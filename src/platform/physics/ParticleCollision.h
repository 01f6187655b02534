#pragma once
#include <vector>

#include "platform/render/ParticleCollisionEvent.h"
#include "platform/render/ParticleSystem.h"

namespace tw {

/// Collision of a particle system's particles with the physics world: each particle's path over
/// a step is cast against the colliders of the system's collision layers. A particle that meets
/// one bounces off it (losing speed and life as the system says) and an event is recorded; with
/// collision messages on, every object met gets OnParticleCollision(the system's object) and the
/// system's own object gets OnParticleCollision(the object met), once per object per step.
/// The particle system reaches it through the hook that `Install` sets.
class ParticleCollisions {
 public:
  /// Makes particle systems collide through this step (called when a physics world is made).
  static void Install();
  /// Moves `particles` of `system` by their velocity over `dt`, colliding as described, and
  /// replaces `events` with this step's. Called by the system's simulation.
  static void Step(ParticleSystem& system, std::vector<ParticleSystem::Particle>& particles,
                   std::vector<ParticleCollisionEvent>& events, float dt);
  /// Sends this step's collision messages (after the step; callbacks may change the scene).
  static void SendMessages(ParticleSystem& system);
};

}  // namespace tw
