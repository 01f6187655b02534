/*
 * Turns particle contacts with a paint target into splats: Start fetches the particle system, and
 * OnParticleCollision asks it for the contacts and hands each to PaintTarget::PaintObject.
 */
#include "paint/ParticlePainter.h"

#include "paint/PaintTarget.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"

void ParticlePainter::Start() {
  particles = gameObject()->GetComponent<tw::ParticleSystem>();
  collisionEvents.clear();
  collisionEvents.reserve(64);
}

void ParticlePainter::OnParticleCollision(tw::GameObject* other) {
  PaintTarget* target = other ? other->GetComponent<PaintTarget>() : nullptr;
  if (!target) return;
  if (RandomChannel) brush.splatChannel = tw::Random::Range(0, 2);
  tw::ParticleSystem* ps = particles.get();
  if (!ps) return;
  int n = ps->GetCollisionEvents(other, collisionEvents);
  // Only the first n entries are read, whatever the size of the reused vector.
  for (int i = 0; i < n; ++i) {
    const tw::ParticleCollisionEvent& e = collisionEvents[static_cast<size_t>(i)];
    PaintTarget::PaintObject(target, e.intersection, e.normal, brush, tw::Quaternion::identity());
  }
}
