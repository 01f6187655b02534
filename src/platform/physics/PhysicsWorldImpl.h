#pragma once
// The inside of the physics world, shared by the files that make it up: PhysicsWorld.cpp (the
// registry of colliders and bodies, their synchronisation with the scene, the step),
// PhysicsWorldShapes.cpp (shapes and their triangle trees), PhysicsWorldQueries.cpp (rays,
// sphere casts, overlaps) and PhysicsWorldContacts.cpp (which pairs meet, contact callbacks).
// Only those files include it.
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldEntries.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Handle.h"

namespace tw {
namespace detail {

// A zero scale would give Bullet an empty shape; this is the smallest size a shape keeps.
constexpr float kMinScale = 1e-4f;

inline btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 Tw(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion Tw(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool SameVector(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool SameRotation(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

/// Bullet's dispatcher, asking the world which pairs may meet.
class Dispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

/// Bullet's broadphase pair filter, asking the world which pairs may meet.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// What a sphere swept against a collider does: misses it, meets it, or overlaps it already at
/// the start.
enum class Sweep { Miss, Hit, Overlap };

/// One point where two colliders touch.
struct TouchPoint {
  Vector3 onA, onB, normalOnB;
  float distance;
};

}  // namespace detail

struct PhysicsWorld::Impl {
  using BodyEntry = detail::BodyEntry;
  using ColliderEntry = detail::ColliderEntry;
  using ColliderRole = detail::ColliderRole;
  using MeshShapeData = detail::MeshShapeData;

  explicit Impl(PhysicsWorld* o);

  PhysicsWorld* owner;
  btDefaultCollisionConfiguration config;
  detail::Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  detail::PairFilter filter;

  // ---- the registry and its synchronisation (PhysicsWorld.cpp) -----------------------------

  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  uint64_t syncedChangeCount = ~uint64_t{0};
  bool dirty = true;
  uint64_t attachEpoch = 1;
  uint64_t syncedAttachEpoch = 0;

  /// The colliders on each watched transform (usually one).
  std::unordered_multimap<const Transform*, ColliderEntry*> byTransform;
  std::vector<ColliderEntry*> movedScratch;

  static ColliderEntry* EntryOf(const Collider* c) { return *c->entry_; }
  static BodyEntry* EntryOf(const Rigidbody* b) { return *b->entry_; }

  /// The world's make-up changed: the next sync looks at every collider.
  void Mark() { dirty = true; }
  /// The nearest body on the collider's object or above it.
  BodyEntry* FindBody(const ColliderEntry& e) const;
  /// Colliders whose objects go into Bullet's broadphase at the end of this sync.
  std::vector<ColliderEntry*> entering;
  /// Puts `entering` into the broadphase, in an order that keeps Bullet's tree shallow.
  void EnterBroadphase();
  /// Takes the collider's object out of Bullet's broadphase.
  void LeaveBroadphase(ColliderEntry& e);
  /// Makes the collider stand alone, be a trigger or be a part of `body`.
  void SetRole(ColliderEntry& e, BodyEntry* body, ColliderRole role);
  btTransform BodyPose(const BodyEntry& b) const;
  /// Gives Bullet's body the mass, flags, damping and gravity the body's settings say.
  void ApplyBodySettings(BodyEntry& b);
  void RemoveFromWorld(BodyEntry& b);
  void AddToWorld(BodyEntry& b);
  /// Builds the body's compound shape from the colliders that are its parts.
  void RebuildCompound(BodyEntry& b, const ColliderEntry* without = nullptr);
  /// Moves the compound's parts to where their colliders are now.
  void UpdatePartPoses(BodyEntry& b);
  /// Puts the body where its transform is, when the transform was moved by anything else.
  void SyncBodyPose(BodyEntry& b);
  /// Brings one collider up to date when its placement, shape or attachment changed.
  void SyncCollider(ColliderEntry& e, bool attach);
  /// Every collider after a change to the world's make-up (`Mark`); otherwise only those whose
  /// transforms moved since the last sync, so that a query after a move costs what moved.
  void Sync();

  // ---- shapes and their trees (PhysicsWorldShapes.cpp) --------------------------------------

  /// Trees built lately, as they were when built, with the triangles they were built from. A
  /// level started again builds the same road and ground meshes: each takes a tree from here
  /// instead of building it again (the slowest part of a start). A tree kept is lent to one
  /// collider at a time (another collider of the same triangles meanwhile gets a copy), and
  /// the store takes a copy of its own just before the collider first refits it, so refitting a
  /// pressed surface never reaches another's tree. Newest first.
  struct BuiltTree {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::shared_ptr<btOptimizedBvh> tree;
  };
  std::vector<BuiltTree> builtTrees;
  static constexpr size_t kBuiltTreesKept = 4;
  // Smaller meshes build about as fast as they are compared and copied.
  static constexpr size_t kSmallestKeptTriangles = 64;

  /// The tree built before from these very triangles (itself when no collider holds it, else a
  /// copy), or null.
  std::shared_ptr<btOptimizedBvh> TakeBuiltTree(const MeshShapeData& d);
  /// Keeps a tree just built, for a collider of the same triangles later.
  void KeepBuiltTree(const MeshShapeData& d);
  /// Called before a collider's tree is refitted: the store, if it still holds that very tree,
  /// keeps a copy of it as it is instead.
  void ParkBuiltTree(const MeshShapeData& d);
  /// Copies the mesh's triangles. Returns false when the tree could be refitted in place.
  bool BuildMesh(ColliderEntry& e);
  /// Recomputes the world geometry of a collider from its transform and settings, rebuilding
  /// the Bullet shape when its size changed.
  void UpdateGeometry(ColliderEntry& e);

  // ---- queries (PhysicsWorldQueries.cpp) ----------------------------------------------------

  /// Every hit of a cast, for the queries that keep only the nearest few.
  std::vector<RaycastHit> scratch;
  /// The objects a query's broadphase pass met (queries do not nest).
  std::vector<const btCollisionObject*> found;
  /// Calls `fn` with every object in `found` in the order of their keys, and empties it.
  template <class F>
  void VisitFound(F&& fn);
  /// Whether a query with this setting meets triggers.
  bool HitsTriggers(QueryTriggerInteraction q) const;
  /// Clips a cast to the box around everything in the world; false when it misses the box.
  bool ClipToWorld(Vector3 o, Vector3 d, float grow, float& tEnd);
  /// Calls `fn` with every collision object whose broadphase box the segment (grown by `grow`)
  /// meets, in the order of their keys.
  template <class F>
  void VisitRay(Vector3 o, Vector3 d, float tEnd, float grow, F&& fn);
  /// Whether the world sphere meets the collider.
  bool SphereOverlaps(const ColliderEntry& e, Vector3 c, float r);
  /// A sphere swept along the ray against one collider: where it first meets it, or that it
  /// overlaps it already at the start.
  detail::Sweep SweepCollider(const ColliderEntry& e, Vector3 o, Vector3 d, float r, float tMax, RaycastHit& out);

  // ---- contacts (PhysicsWorldContacts.cpp) --------------------------------------------------

  using PairKey = std::pair<const Collider*, const Collider*>;
  // Pairs touching after the last step, sorted by key; the flag: a trigger pair.
  std::vector<std::pair<PairKey, bool>> touching;

  /// Whether the pair touched after the last step.
  bool Touching(const PairKey& key) const;
  enum class Phase { Enter, Stay, Exit };
  struct ContactEvent {
    Phase phase;
    bool trigger;
    Handle<Collider> a, b;
    std::vector<detail::TouchPoint> points;
  };
  // Scratch of Contacts and the deliveries, kept so that a steady step allocates nothing: the
  // events (their point lists keep their room), the pair index, the next touching list, the
  // pairs that parted.
  std::vector<ContactEvent> events;
  std::vector<std::pair<PairKey, size_t>> eventIndex;
  std::vector<std::pair<PairKey, bool>> touchingNow;
  std::vector<std::pair<PairKey, bool>> parted;
  std::vector<std::shared_ptr<Component>> deliverList;
  Collision deliverCollision;

  /// The velocity of the collider's body at the start of the last step (none: zero).
  static Vector3 StepVelocity(const Collider* c);
  /// Calls the contact or trigger callback of `phase` on every component of `go`.
  void DeliverTo(GameObject* go, Phase phase, bool trigger, Collider* other, const Collision& col);
  /// One side of a contact: `self` receives, `other` is described.
  void DeliverSide(const ContactEvent& ev, Collider* self, Collider* other, bool selfIsA);
  /// Turns the step's manifolds into enter, stay and exit events and delivers them.
  void Contacts();
  /// Forgets every touching pair of a collider that leaves the world.
  void ForgetPairs(const Collider* c);
};

}  // namespace tw
