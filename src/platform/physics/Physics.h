#pragma once
#include <limits>
#include <span>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace tw {

class Collider;

/// Queries against the colliders of the current engine, and its physics settings. Every query
/// first brings the physics world up to date with the scene, so it sees objects moved, created,
/// enabled, disabled or destroyed earlier in the same frame. Distances are in world units; a
/// direction of (near) zero length hits nothing. A cast that starts inside a box, sphere or
/// capsule does not hit it.
class Physics {
 public:
  static constexpr int kIgnoreRaycastLayers = 1 << LayerMask::kIgnoreRaycastLayer;
  /// Every layer but "Ignore Raycast": what queries use when no mask is given.
  static constexpr int DefaultRaycastLayers = ~kIgnoreRaycastLayers;
  /// "All layers" as the game means it: the same as DefaultRaycastLayers.
  static constexpr int AllLayers = DefaultRaycastLayers;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  using QTI = QueryTriggerInteraction;

  /// Gravity of the current engine's world; (0, -9.81, 0) unless changed.
  static Vector3 Gravity();
  static void SetGravity(Vector3 g);
  /// Whether queries with QueryTriggerInteraction::UseGlobal hit triggers (true unless changed).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);

  /// Nearest hit along the ray within `maxDistance`.
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                      QTI triggers = QTI::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);

  /// Every collider along the ray (its nearest hit on each), nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
  /// Like RaycastAll, into the caller's buffer, without allocating; returns how many were
  /// written (the nearest ones when there are more hits than room).
  static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Infinity,
                             int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
  static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                             float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                             QTI triggers = QTI::UseGlobal);

  /// Sweeps a sphere along the ray; the nearest collider it meets. Colliders the sphere already
  /// overlaps at its start are not reported. `hit.point` is the point met on the collider.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                         int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
  static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Infinity,
                         int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
  static bool SphereCast(const Ray& ray, float radius, float maxDistance = Infinity,
                         int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
  /// Every collider the swept sphere touches, nearest first. Those it overlaps at its start come
  /// first, with distance 0, point zero and the normal against the sweep.
  static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = Infinity,
                                               int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                               float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                               QTI triggers = QTI::UseGlobal);

  /// Colliders touching or inside the sphere.
  static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                              QTI triggers = QTI::UseGlobal);
  /// True when some collider touches or lies inside the sphere.
  static bool CheckSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                          QTI triggers = QTI::UseGlobal);

  /// Brings the physics world up to date with the scene now (queries and steps do it themselves).
  static void SyncTransforms();
};

}  // namespace tw
