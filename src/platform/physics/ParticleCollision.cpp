#include "platform/physics/ParticleCollision.h"

#include <algorithm>
#include <memory>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

namespace tw {

namespace {
// A bounced particle is put back this far off the surface, so its next cast starts outside.
constexpr float kSurfaceGap = 1e-3f;

void Deliver(GameObject* receiver, GameObject* other) {
  if (!receiver || receiver->IsDestroyed() || !receiver->ActiveInHierarchy()) return;
  // A snapshot: a callback may add or remove components.
  std::vector<std::shared_ptr<Component>> list = receiver->Components();
  for (const auto& c : list)
    if (!c->IsDestroyed() && c->IsActiveAndEnabled()) c->OnParticleCollision(other);
}
}  // namespace

void ParticleCollisions::Install() { ParticleSystem::SetCollisionHook({&Step, &SendMessages}); }

void ParticleCollisions::Step(ParticleSystem& system, std::vector<ParticleSystem::Particle>& particles,
                              std::vector<ParticleCollisionEvent>& events, float dt) {
  events.clear();
  bool local = system.simulationSpace == ParticleSystemSimulationSpace::Local && system.gameObject();
  const Transform* t = system.gameObject() ? system.transform() : nullptr;
  for (ParticleSystem::Particle& p : particles) {
    Vector3 from = local ? t->TransformPoint(p.position) : p.position;
    Vector3 velocity = local ? t->TransformDirection(p.velocity) : p.velocity;
    Vector3 step = velocity * dt;
    float length = step.Magnitude();
    RaycastHit hit;
    if (length <= 1e-6f ||
        !Physics::Raycast(from, step / length, hit, length, system.collisionLayers, QueryTriggerInteraction::Ignore)) {
      p.position += p.velocity * dt;
      continue;
    }
    ParticleCollisionEvent e;
    e.intersection = hit.point;
    e.normal = hit.normal;
    e.velocity = velocity;
    e.colliderComponent = hit.collider;
    e.other = hit.gameObject();
    events.push_back(e);
    // Bounce: the part along the normal turns round and is scaled by the bounce, the rest dampened.
    Vector3 along = hit.normal * Vector3::Dot(velocity, hit.normal);
    Vector3 bounced = (velocity - along) * system.collisionDampen - along * system.collisionBounce;
    Vector3 at = hit.point + hit.normal * kSurfaceGap;
    p.position = local ? t->InverseTransformPoint(at) : at;
    p.velocity = local ? t->InverseTransformDirection(bounced) : bounced;
    p.age += p.lifetime * std::max(0.0f, system.collisionLifetimeLoss);
  }
}

void ParticleCollisions::SendMessages(ParticleSystem& system) {
  GameObject* self = system.gameObject();
  if (!self) return;
  // One message per object met, in the order of its first event.
  std::vector<Handle<GameObject>> met;
  for (const ParticleCollisionEvent& e : system.CollisionEvents()) {
    bool seen = std::any_of(met.begin(), met.end(),
                            [&](const Handle<GameObject>& h) { return h.rawTarget() == e.other.rawTarget(); });
    if (!seen && e.other) met.push_back(e.other);
  }
  for (const Handle<GameObject>& h : met) {
    if (GameObject* other = h.get()) Deliver(other, self);
    if (GameObject* other = h.get()) Deliver(self, other);
  }
}

}  // namespace tw
