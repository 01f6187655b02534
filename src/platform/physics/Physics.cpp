/*
 * Static front for physics queries and settings. Each call that reaches the world fetches
 * PhysicsWorld::Current() anew, so no state is kept here and a setting such as gravity belongs to
 * the world that was current when it was set. Most Ray overloads unpack origin and direction and
 * call the vector form, which passes the query on. The world reports through a hit pointer, a
 * vector or a span, and the wrappers turn that into their return value.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace tw {

Vector3 Physics::Gravity() { return PhysicsWorld::Current().Gravity(); }
void Physics::SetGravity(Vector3 g) { PhysicsWorld::Current().SetGravity(g); }
bool Physics::QueriesHitTriggers() { return PhysicsWorld::Current().QueriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool on) { PhysicsWorld::Current().SetQueriesHitTriggers(on); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QTI triggers) {
  // The null hit pointer marks a query that wants only a yes or no.
  return PhysicsWorld::Current().RaycastNearest(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QTI triggers) {
  // Reset first, so a miss does not leave an earlier query's result behind. Origin and direction
  // are copies, so a caller may pass the old hit.point as the new origin without the reset
  // touching it.
  hit = RaycastHit();
  return PhysicsWorld::Current().RaycastNearest(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QTI triggers) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QTI triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QTI triggers) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QTI triggers) {
  std::vector<RaycastHit> out;
  // The world fills the local list, so a cast that meets nothing returns an empty vector.
  PhysicsWorld::Current().RaycastEvery(origin, direction, maxDistance, layerMask, triggers, out);
  return out;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QTI triggers) {
  return RaycastNonAlloc(ray.origin, ray.direction, results, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance,
                             int layerMask, QTI triggers) {
  // The span carries its own length, which tells the world how much room there is. Entries past
  // the returned count are not cleared here, so callers read only that many.
  return PhysicsWorld::Current().RaycastInto(origin, direction, maxDistance, layerMask, triggers, results);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QTI triggers) {
  // Cleared before the sweep for the same reason as in Raycast.
  hit = RaycastHit();
  return PhysicsWorld::Current().SphereCastNearest(origin, radius, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QTI triggers) {
  return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask, QTI triggers) {
  // Calls the world directly, because the vector form needs a hit to fill and this caller has
  // none.
  return PhysicsWorld::Current().SphereCastNearest(ray.origin, radius, ray.direction, maxDistance, layerMask, triggers,
                                                   nullptr);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QTI triggers) {
  return SphereCastAll(ray.origin, radius, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                               int layerMask, QTI triggers) {
  std::vector<RaycastHit> out;
  PhysicsWorld::Current().SphereCastEvery(origin, radius, direction, maxDistance, layerMask, triggers, out);
  return out;
}

// The result holds plain pointers that do not keep the colliders alive, so use them before
// anything can destroy those colliders.
std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask, QTI triggers) {
  std::vector<Collider*> out;
  PhysicsWorld::Current().OverlapSphere(position, radius, layerMask, triggers, out);
  return out;
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QTI triggers) {
  std::vector<Collider*> out;
  PhysicsWorld::Current().OverlapSphere(position, radius, layerMask, triggers, out, true);
  // Only whether something was found matters; the list itself is dropped.
  return !out.empty();
}

void Physics::SyncTransforms() { PhysicsWorld::Current().Sync(); }

}  // namespace tw
