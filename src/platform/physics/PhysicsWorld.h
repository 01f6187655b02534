#pragma once
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/math/Bounds.h"
#include "platform/math/IndexRange.h"
#include "platform/math/Vector3.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace tw {

class Collider;
class Rigidbody;

/// The physics of one engine (over Bullet): the colliders and bodies, the queries, the step and
/// the contact callbacks. Made on first use (the first collider, body or query) and owned by the
/// engine; its step runs in each fixed step after every FixedUpdate.
class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The physics world of `engine`, made when first asked for.
  static PhysicsWorld& Of(Engine& engine);
  /// The physics world of the current engine.
  static PhysicsWorld& Current() { return Of(Engine::Current()); }

  /// Syncs, simulates `dt` seconds, writes dynamic bodies back and delivers contact callbacks.
  void PhysicsStep(float dt) override;

  Vector3 Gravity() const;
  void SetGravity(Vector3 g);
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }

  /// Brings colliders and bodies up to date with the scene; cheap when nothing changed.
  void Sync();

  /// Queries (see Physics). Directions need not be normalised; maxDistance may be infinite.
  bool RaycastNearest(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers, RaycastHit* hit);
  /// Every hit, nearest first, into `out` (cleared first; its storage is reused).
  void RaycastEvery(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers, std::vector<RaycastHit>& out);
  /// The nearest hits into `results`; returns the count. Allocates nothing once warmed up.
  int RaycastInto(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                  std::span<RaycastHit> results);
  bool SphereCastNearest(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers, RaycastHit* hit);
  void SphereCastEvery(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                       QueryTriggerInteraction triggers, std::vector<RaycastHit>& out);
  void OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers,
                     std::vector<Collider*>& out, bool firstOnly = false);

  /// Number of colliders and bodies in the world (for tools and tests).
  int ColliderCount() const;
  int BodyCount() const;
  /// How deep the deepest object lies in the broadphase's trees (for tools and tests).
  int BroadphaseDepth() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ColliderChanged(Collider* c, bool meshGiven);
  void ColliderMoved(Collider* c, const Bounds& moved, IndexRange vertices);
  Bounds ColliderBounds(const Collider* c);
  Rigidbody* ColliderBody(const Collider* c);
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);
  void BodyChanged(Rigidbody* b);
  void SetBodyVelocity(Rigidbody* b, Vector3 v, bool angular);
  void BodyImpulse(Rigidbody* b, Vector3 deltaVelocity);
  Vector3 BodyVelocity(const Rigidbody* b, bool angular) const;

  std::unique_ptr<Impl> impl_;
  bool queriesHitTriggers_ = true;
};

}  // namespace tw
