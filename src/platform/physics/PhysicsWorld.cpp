#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/ParticleCollision.h"
#include "platform/physics/PhysicsWorldEntries.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeQueries.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace tw {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::ColliderRole;
using detail::MeshShapeData;
using detail::RefitMeshShape;
using detail::ObjectRef;

namespace {

// A zero scale would give Bullet an empty shape; this is the smallest size a shape keeps.
constexpr float kMinScale = 1e-4f;
// Points of a manifold at most this far apart count as touching.
constexpr float kTouchDistance = 0.005f;

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 Tw(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion Tw(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// The box of the corners of the triangles (three indices each, every vertex a number), in one
/// pass.
template <typename Index>
void CornersBox(const std::vector<Vector3>& verts, const std::vector<Index>& tris, btVector3& lo, btVector3& hi) {
  float x0 = BT_LARGE_FLOAT, y0 = BT_LARGE_FLOAT, z0 = BT_LARGE_FLOAT, x1 = -x0, y1 = -y0, z1 = -z0;
  for (Index i : tris) {
    const Vector3& v = verts[static_cast<size_t>(i)];
    x0 = std::min(x0, v.x);
    y0 = std::min(y0, v.y);
    z0 = std::min(z0, v.z);
    x1 = std::max(x1, v.x);
    y1 = std::max(y1, v.y);
    z1 = std::max(z1, v.z);
  }
  lo = btVector3(x0, y0, z0);
  hi = btVector3(x1, y1, z1);
}
float Clamp(float v, float lo) { return v < lo ? lo : v; }

float ClampScale(float s) {
  if (!std::isfinite(s)) return 1.0f;
  if (std::fabs(s) >= kMinScale) return s;
  return s < 0 ? -kMinScale : kMinScale;
}

bool SameVector(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameRotation(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

/// The Bullet parts hold the world's objects as user pointers; pairs are ours to decide.
bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
  auto* ra = static_cast<const ObjectRef*>(a->getUserPointer());
  auto* rb = static_cast<const ObjectRef*>(b->getUserPointer());
  if (!ra || !rb) return false;
  struct Side {
    const BodyEntry* body = nullptr;
    bool trigger = false;
    bool dynamicBody = false;
  };
  auto side = [](const ObjectRef* r, Side& s) {
    if (r->kind == ObjectRef::kBody) {
      s.body = static_cast<const BodyEntry*>(r);
      s.dynamicBody = !s.body->kinematicInWorld;
      return true;
    }
    auto* e = static_cast<const ColliderEntry*>(r);
    if (e->role == ColliderRole::Part) return false;  // the body's compound stands for it
    s.body = e->body;
    s.trigger = e->role == ColliderRole::Trigger;
    return true;
  };
  Side sa, sb;
  if (!side(ra, sa) || !side(rb, sb)) return false;
  if (sa.body && sa.body == sb.body) return false;         // one body's own parts
  if (sa.trigger || sb.trigger) return sa.body || sb.body;  // a trigger needs a body on one side
  return sa.dynamicBody || sb.dynamicBody;                  // a contact needs a moving body
}

class Dispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override { return PairAllowed(a, b); }
};

struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return PairAllowed(static_cast<btCollisionObject*>(p0->m_clientObject),
                       static_cast<btCollisionObject*>(p1->m_clientObject));
  }
};

/// Visits the broadphase entries along a segment (optionally grown by a box, for sweeps).
template <class F>
struct RayVisitor final : btBroadphaseRayCallback {
  F& fn;
  RayVisitor(F& f, const btVector3& from, const btVector3& to) : fn(f) {
    btVector3 dir = (to - from);
    btScalar len = dir.length();
    dir = len > 0 ? dir / len : btVector3(0, 0, 1);
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    fn(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

template <class F>
struct AabbVisitor final : btBroadphaseAabbCallback {
  F& fn;
  explicit AabbVisitor(F& f) : fn(f) {}
  bool process(const btBroadphaseProxy* proxy) override {
    fn(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

/// Calls `fn(a, b, c, triangleIndex)` for the local-space triangles a tree reports.
template <class F>
struct TriangleVisitor final : btTriangleCallback {
  F& fn;
  explicit TriangleVisitor(F& f) : fn(f) {}
  void processTriangle(btVector3* t, int /*part*/, int index) override { fn(Tw(t[0]), Tw(t[1]), Tw(t[2]), index); }
};

struct TouchPoint {
  Vector3 onA, onB, normalOnB;
  float distance;
};

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld* o) : owner(o) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Standing colliders are moved by us when their objects move; Bullet need not touch them.
    world.setForceUpdateAllAabbs(false);
  }

  PhysicsWorld* owner;
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  uint64_t syncedChangeCount = ~uint64_t{0};
  bool dirty = true;
  uint64_t attachEpoch = 1;
  uint64_t syncedAttachEpoch = 0;

  using PairKey = std::pair<const Collider*, const Collider*>;
  // Pairs touching after the last step, sorted by key; the flag: a trigger pair.
  std::vector<std::pair<PairKey, bool>> touching;

  bool Touching(const PairKey& key) const {
    auto it = std::lower_bound(touching.begin(), touching.end(), key, [](const auto& e, const PairKey& k) { return e.first < k; });
    return it != touching.end() && it->first == key;
  }
  std::vector<RaycastHit> scratch;
  /// The colliders on each watched transform (usually one).
  std::unordered_multimap<const Transform*, ColliderEntry*> byTransform;
  std::vector<ColliderEntry*> movedScratch;

  /// Trees built lately, as they were when built, with the triangles they were built from. A
  /// level started again builds the same road and ground meshes: each takes a copy of its tree
  /// instead of building it again (the slowest part of a start). Each collider owns its copy,
  /// so refitting a pressed surface never reaches another's tree. Newest first.
  struct BuiltTree {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btOptimizedBvh> tree;
  };
  std::vector<BuiltTree> builtTrees;
  static constexpr size_t kBuiltTreesKept = 4;
  // Smaller meshes build about as fast as they are compared and copied.
  static constexpr size_t kSmallestKeptTriangles = 64;

  /// A copy of the tree built before from these very triangles, or null.
  std::unique_ptr<btOptimizedBvh> TakeBuiltTree(const MeshShapeData& d) {
    for (size_t i = 0; i < builtTrees.size(); ++i) {
      BuiltTree& b = builtTrees[i];
      if (b.vertices.size() != d.vertices.size() || b.indices.size() != d.indices.size() ||
          std::memcmp(b.indices.data(), d.indices.data(), d.indices.size() * sizeof(int)) != 0 ||
          std::memcmp(b.vertices.data(), d.vertices.data(), d.vertices.size() * sizeof(btScalar)) != 0)
        continue;
      auto copy = std::make_unique<btOptimizedBvh>(*b.tree);
      std::rotate(builtTrees.begin(), builtTrees.begin() + static_cast<std::ptrdiff_t>(i),
                  builtTrees.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return copy;
    }
    return nullptr;
  }

  void KeepBuiltTree(const MeshShapeData& d) {
    if (d.indices.size() / 3 < kSmallestKeptTriangles || !d.bvh || !d.bvh->getOptimizedBvh()) return;
    BuiltTree b;
    b.vertices = d.vertices;
    b.indices = d.indices;
    b.tree = std::make_unique<btOptimizedBvh>(*d.bvh->getOptimizedBvh());
    if (builtTrees.size() >= kBuiltTreesKept) builtTrees.pop_back();
    builtTrees.insert(builtTrees.begin(), std::move(b));
  }

  // ---- colliders ---------------------------------------------------------------------------

  static ColliderEntry* EntryOf(const Collider* c) { return *c->entry_; }
  static BodyEntry* EntryOf(const Rigidbody* b) { return *b->entry_; }

  void Mark() { dirty = true; }

  /// The nearest body on the collider's object or above it.
  BodyEntry* FindBody(const ColliderEntry& e) const {
    if (bodies.empty()) return nullptr;
    for (Transform* t = e.collider->transform(); t; t = t->Parent()) {
      GameObject* g = t->gameObject();
      for (const auto& b : bodies)
        if (b->body->gameObject() == g) return b.get();
    }
    return nullptr;
  }

  static bool IsConcaveMesh(const ColliderEntry& e) {
    return e.collider->Kind() == Collider::ShapeKind::Mesh && !static_cast<MeshCollider*>(e.collider)->Convex();
  }

  void LeaveBroadphase(ColliderEntry& e) {
    if (!e.inBroadphase) return;
    world.removeCollisionObject(&e.object);
    e.inBroadphase = false;
  }

  /// Copies the mesh's triangles. Returns false when the tree could be refitted in place.
  bool BuildMesh(ColliderEntry& e) {
    e.meshDirty = false;
    auto* mc = static_cast<MeshCollider*>(e.collider);
    const MeshPtr& mesh = mc->SharedMesh();
    if (!mesh) {
      e.mesh.reset();
      return true;
    }
    const auto& verts = mesh->Vertices();
    for (const Vector3& v : verts)
      if (!Finite(v)) {
        Log::Error("MeshCollider: mesh '" + mesh->name + "' has a vertex that is not a number; no shape built");
        e.mesh.reset();
        return true;
      }
    std::vector<uint32_t> tris = mesh->AllTriangles();
    tris.resize(tris.size() - tris.size() % 3);
    bool convex = mc->Convex();
    if (!convex && tris.size() / 3 > MeshCollider::kMaxTriangles) {
      // Beyond this Bullet's tree numbers triangles wrongly and crashes in queries.
      Log::Error("MeshCollider: mesh '" + mesh->name + "' has " + std::to_string(tris.size() / 3) +
                 " triangles, more than a collider holds (" + std::to_string(MeshCollider::kMaxTriangles) +
                 "); no shape built");
      e.mesh.reset();
      return true;
    }
    if ((convex && verts.empty()) || (!convex && tris.empty())) {
      e.mesh.reset();
      return true;
    }
    const auto& uv = mesh->UV();
    const auto& uv2 = mesh->UV2();
    // Same triangles, moved vertices (a surface being dug): refit the tree instead of a rebuild.
    if (!convex && e.mesh && e.mesh->bvh && e.mesh->vertices.size() == verts.size() * 3 &&
        e.mesh->indices.size() == tris.size() &&
        std::equal(tris.begin(), tris.end(), e.mesh->indices.begin(),
                   [](uint32_t a, int b) { return static_cast<int>(a) == b; })) {
      MeshShapeData& d = *e.mesh;
      for (size_t i = 0; i < verts.size(); ++i) {
        d.vertices[i * 3] = verts[i].x;
        d.vertices[i * 3 + 1] = verts[i].y;
        d.vertices[i * 3 + 2] = verts[i].z;
      }
      if (uv.size() == verts.size()) d.uv = uv;
      else d.uv.clear();
      if (uv2.size() == verts.size()) d.uv2 = uv2;
      else d.uv2.clear();
      btVector3 mn, mx;
      CornersBox(verts, tris, mn, mx);
      d.bvh->RefitWhole(mn, mx);
      d.quantMin = mn - btVector3(0.9f, 0.9f, 0.9f);
      d.quantMax = mx + btVector3(0.9f, 0.9f, 0.9f);
      return false;
    }
    auto d = std::make_shared<MeshShapeData>();
    d->vertices.resize(verts.size() * 3);
    for (size_t i = 0; i < verts.size(); ++i) {
      d->vertices[i * 3] = verts[i].x;
      d->vertices[i * 3 + 1] = verts[i].y;
      d->vertices[i * 3 + 2] = verts[i].z;
    }
    if (uv.size() == verts.size()) d->uv = uv;
    if (uv2.size() == verts.size()) d->uv2 = uv2;
    if (convex) {
      d->hull = std::make_unique<btConvexHullShape>(d->vertices.data(), static_cast<int>(verts.size()),
                                                    static_cast<int>(3 * sizeof(btScalar)));
      d->hull->setMargin(0.0f);  // queries meet the hull itself, not a rounded skin
      d->hull->optimizeConvexHull();
    } else {
      d->indices.assign(tris.begin(), tris.end());
      d->array = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(tris.size() / 3), d->indices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(verts.size()), d->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      // The shape's box from the triangles' corners, in one pass (Bullet's own way searches
      // every triangle six times).
      btVector3 lo, hi;
      CornersBox(verts, tris, lo, hi);
      d->array->setPremadeAabb(lo, hi);
      d->tree = TakeBuiltTree(*d);
      const bool fresh = !d->tree;
      if (fresh) d->tree = detail::BuildTriangleTree(d->vertices, d->indices, lo, hi);
      d->bvh = std::make_unique<RefitMeshShape>(d->array.get(), true, false);
      d->bvh->setOptimizedBvh(d->tree.get());
      if (fresh) KeepBuiltTree(*d);
      btVector3 mn, mx;
      d->bvh->getAabb(btTransform::getIdentity(), mn, mx);
      d->quantMin = mn - btVector3(0.9f, 0.9f, 0.9f);
      d->quantMax = mx + btVector3(0.9f, 0.9f, 0.9f);
    }
    e.mesh = std::move(d);
    return true;
  }

  /// Recomputes the world geometry of a collider from its transform and settings, rebuilding
  /// the Bullet shape when its size changed.
  void UpdateGeometry(ColliderEntry& e) {
    Collider* c = e.collider;
    Transform* t = c->transform();
    Vector3 s = t->LossyScale();
    Vector3 position = t->Position();
    Quaternion rotation = t->Rotation();
    if (!Finite(position) || !Finite(s) || !std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w)) {
      if (!e.badPlacement)
        Log::Warning("Physics: the placement of '" + c->gameObject()->name +
                     "' is not a number; its collider is left out until it is placed again");
      e.badPlacement = true;
      LeaveBroadphase(e);
      if (e.body && e.role == ColliderRole::Part) e.body->partsDirty = true;
      return;
    }
    e.badPlacement = false;
    s = {ClampScale(s.x), ClampScale(s.y), ClampScale(s.z)};
    Vector3 as = Abs(s);
    bool scaleChanged = !SameVector(s, e.scale);
    e.position = position;
    e.rotation = rotation;
    e.scale = s;
    bool rebuild = e.shapeDirty || !e.shape;
    btTransform objectPose;
    switch (c->Kind()) {
      case Collider::ShapeKind::Box: {
        auto* box = static_cast<BoxCollider*>(c);
        Vector3 half = Vector3::Scale(Abs(box->Size()), as) * 0.5f;
        half = {Clamp(half.x, kMinScale), Clamp(half.y, kMinScale), Clamp(half.z, kMinScale)};
        rebuild = rebuild || !SameVector(half, e.halfExtents);
        e.halfExtents = half;
        e.center = t->TransformPoint(box->Center());
        if (rebuild) {
          auto shape = std::make_shared<btBoxShape>(Bt(half));
          shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
          e.shape = shape;
        }
        objectPose = btTransform(Bt(e.rotation), Bt(e.center));
        break;
      }
      case Collider::ShapeKind::Sphere: {
        auto* sphere = static_cast<SphereCollider*>(c);
        float r = Clamp(std::fabs(sphere->Radius()) * std::max({as.x, as.y, as.z}), kMinScale);
        rebuild = rebuild || r != e.radius;
        e.radius = r;
        e.center = t->TransformPoint(sphere->Center());
        if (rebuild) e.shape = std::make_shared<btSphereShape>(r);
        objectPose = btTransform(Bt(e.rotation), Bt(e.center));
        break;
      }
      case Collider::ShapeKind::Capsule: {
        auto* cap = static_cast<CapsuleCollider*>(c);
        int axis = std::clamp(cap->Direction(), 0, 2);
        float other = std::max(as[(axis + 1) % 3], as[(axis + 2) % 3]);
        float r = Clamp(std::fabs(cap->Radius()) * other, kMinScale);
        float halfHeight = std::max(std::fabs(cap->Height()) * as[axis] * 0.5f, r);
        float seg = halfHeight - r;
        Vector3 halfs{r, seg, static_cast<float>(axis)};
        rebuild = rebuild || !SameVector(halfs, e.halfExtents);
        e.halfExtents = halfs;
        e.radius = r;
        e.center = t->TransformPoint(cap->Center());
        Vector3 dir{};
        dir[axis] = 1.0f;
        Vector3 worldAxis = e.rotation * dir;
        e.segA = e.center - worldAxis * seg;
        e.segB = e.center + worldAxis * seg;
        if (rebuild) {
          if (axis == 0) e.shape = std::make_shared<btCapsuleShapeX>(r, 2 * seg);
          else if (axis == 1) e.shape = std::make_shared<btCapsuleShape>(r, 2 * seg);
          else e.shape = std::make_shared<btCapsuleShapeZ>(r, 2 * seg);
        }
        objectPose = btTransform(Bt(e.rotation), Bt(e.center));
        break;
      }
      case Collider::ShapeKind::Mesh: {
        e.center = e.position;
        e.flipped = s.x * s.y * s.z < 0;
        e.plain = SameVector(s, Vector3::one()) && SameRotation(e.rotation, Quaternion::identity());
        rebuild = rebuild || scaleChanged;
        if (rebuild) {
          if (!e.mesh) {
            e.shape.reset();
          } else if (e.mesh->hull) {
            e.mesh->hull->setLocalScaling(Bt(s));
            e.shape = std::shared_ptr<btCollisionShape>(e.mesh, e.mesh->hull.get());
          } else if (SameVector(s, Vector3::one())) {
            e.shape = std::shared_ptr<btCollisionShape>(e.mesh, e.mesh->bvh.get());
          } else {
            auto scaled = std::make_shared<btScaledBvhTriangleMeshShape>(e.mesh->bvh.get(), Bt(s));
            // The wrapper must not outlive the tree it reads.
            auto keep = e.mesh;
            e.shape = std::shared_ptr<btCollisionShape>(scaled.get(), [scaled, keep](btCollisionShape*) {});
          }
        }
        objectPose = btTransform(Bt(e.rotation), Bt(e.position));
        break;
      }
    }
    bool wasDirty = e.shapeDirty;
    e.shapeDirty = false;
    if (rebuild || wasDirty) {
      LeaveBroadphase(e);
      if (e.body && e.role == ColliderRole::Part) e.body->partsDirty = true;
    }
    if (!e.shape) return;
    e.object.setWorldTransform(objectPose);
    if (!e.inBroadphase) {
      e.object.setCollisionShape(e.shape.get());
      int flags = btCollisionObject::CF_STATIC_OBJECT;
      if (e.role != ColliderRole::Static) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      e.object.setCollisionFlags(flags);
      world.addCollisionObject(&e.object, 1, -1);
      e.object.forceActivationState(ISLAND_SLEEPING);
      e.inBroadphase = true;
      if (e.body && e.role == ColliderRole::Part) e.body->partsDirty = true;
    } else {
      world.updateSingleAabb(&e.object);
    }
    if (e.body && e.role == ColliderRole::Part) e.body->partPosesDirty = true;
  }

  void SetRole(ColliderEntry& e, BodyEntry* body, ColliderRole role) {
    if (body == e.body && role == e.role) return;
    if (e.body && e.role == ColliderRole::Part) e.body->partsDirty = true;
    e.body = body;
    e.role = role;
    if (body && role == ColliderRole::Part) body->partsDirty = true;
    e.shapeDirty = true;  // back into the broadphase, so its pairs are judged again
  }

  // ---- bodies -----------------------------------------------------------------------------

  btTransform BodyPose(const BodyEntry& b) const { return btTransform(Bt(b.lastRotation), Bt(b.lastPosition)); }

  void ApplyBodySettings(BodyEntry& b) {
    Rigidbody* rb = b.body;
    btRigidBody& r = *b.rigid;
    bool kinematic = rb->IsKinematic();
    b.kinematicInWorld = kinematic;
    int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) {
      r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      r.setMassProps(0, btVector3(0, 0, 0));
    } else {
      r.setCollisionFlags(flags);
      btVector3 inertia(0, 0, 0);
      float m = rb->Mass();
      if (b.compound && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(m, inertia);
      else inertia = btVector3(1, 1, 1) * (0.1f * m);  // a ball of radius 0.5
      r.setMassProps(m, inertia);
    }
    r.updateInertiaTensor();
    r.setDamping(0, 0);  // drag is applied by the step itself, as the engine defines it
    if (rb->UseGravity() && !kinematic) {
      r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      r.setGravity(world.getGravity());
    } else {
      r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      r.setGravity(btVector3(0, 0, 0));
    }
    r.forceActivationState(DISABLE_DEACTIVATION);
  }

  void RemoveFromWorld(BodyEntry& b) {
    if (!b.inWorld) return;
    world.removeRigidBody(b.rigid.get());
    b.inWorld = false;
  }

  void AddToWorld(BodyEntry& b) {
    if (b.inWorld) return;
    ApplyBodySettings(b);
    world.addRigidBody(b.rigid.get(), 1, -1);
    b.rigid->forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
  }

  /// Builds the body's compound shape from the colliders that are its parts.
  void RebuildCompound(BodyEntry& b, const ColliderEntry* without = nullptr) {
    b.partsDirty = false;
    b.partPosesDirty = false;
    RemoveFromWorld(b);
    auto compound = std::make_unique<btCompoundShape>(true, 4);
    std::vector<ColliderEntry*> parts;
    std::vector<std::shared_ptr<btCollisionShape>> shapes;
    btTransform inv = BodyPose(b).inverse();
    for (const auto& up : colliders) {
      ColliderEntry& e = *up;
      if (&e == without || e.body != &b || e.role != ColliderRole::Part || !e.shape || !e.inBroadphase) continue;
      if (IsConcaveMesh(e) && !b.body->IsKinematic()) {
        Log::Warning("MeshCollider: a non-convex mesh on a moving body is seen by queries only (" +
                     e.collider->gameObject()->name + ")");
        continue;
      }
      compound->addChildShape(inv * e.object.getWorldTransform(), e.shape.get());
      parts.push_back(&e);
      shapes.push_back(e.shape);
    }
    b.rigid->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    b.parts = std::move(parts);
    b.partShapes = std::move(shapes);
    AddToWorld(b);
  }

  void UpdatePartPoses(BodyEntry& b) {
    b.partPosesDirty = false;
    if (!b.compound) return;
    btTransform inv = BodyPose(b).inverse();
    int n = b.compound->getNumChildShapes();
    for (int i = 0; i < n; ++i) {
      ColliderEntry* e = b.parts[static_cast<size_t>(i)];
      if (!e) continue;
      b.compound->updateChildTransform(i, inv * e->object.getWorldTransform(), i == n - 1);
    }
    if (b.inWorld) world.updateSingleAabb(b.rigid.get());
  }

  /// Puts the body where its transform is, when the transform was moved by anything else.
  void SyncBodyPose(BodyEntry& b) {
    Transform* t = b.body->transform();
    Vector3 p = t->Position();
    Quaternion q = t->Rotation();
    if (b.havePose && SameVector(p, b.lastPosition) && SameRotation(q, b.lastRotation)) return;
    if (!Finite(p) || !std::isfinite(q.x + q.y + q.z + q.w)) return;  // keeps its last good pose
    btTransform pose(Bt(q), Bt(p));
    b.rigid->setWorldTransform(pose);
    if (!b.body->IsKinematic() || !b.havePose) b.rigid->setInterpolationWorldTransform(pose);
    b.lastPosition = p;
    b.lastRotation = q;
    b.havePose = true;
    b.partPosesDirty = true;
    if (b.inWorld) world.updateSingleAabb(b.rigid.get());
  }

  // ---- sync -------------------------------------------------------------------------------

  /// Brings one collider up to date when its placement, shape or attachment changed.
  void SyncCollider(ColliderEntry& e, bool attach) {
    const Matrix4x4& m = e.transform->LocalToWorldMatrix();
    bool moved = !e.havePose || std::memcmp(m.m, e.lastMatrix.m, sizeof m.m) != 0;
    if (!moved && !e.shapeDirty && !e.meshDirty && !attach) return;
    BodyEntry* body = FindBody(e);
    ColliderRole role = e.collider->IsTrigger() ? ColliderRole::Trigger
                                                : (body ? ColliderRole::Part : ColliderRole::Static);
    SetRole(e, body, role);
    if (e.meshDirty && e.collider->Kind() == Collider::ShapeKind::Mesh && BuildMesh(e)) e.shapeDirty = true;
    e.meshDirty = false;
    UpdateGeometry(e);
    e.lastMatrix = m;
    e.havePose = true;
  }

  /// Every collider after a change to the world's make-up (`Mark`); otherwise only those whose
  /// transforms moved since the last sync, so that a query after a move costs what moved.
  void Sync() {
    uint64_t changes = Transform::ChangeCount();
    if (changes == syncedChangeCount && !dirty) return;
    const bool full = dirty;
    dirty = false;
    syncedChangeCount = changes;
    bool attach = attachEpoch != syncedAttachEpoch;
    syncedAttachEpoch = attachEpoch;
    for (auto& b : bodies) SyncBodyPose(*b);
    if (full || attach) {
      for (auto& up : colliders) SyncCollider(*up, attach);
      // Transforms of other engines' worlds stay listed for them.
      Transform::TakeMoved([this](Transform* t) { return !byTransform.count(t); });
    } else {
      movedScratch.clear();
      Transform::TakeMoved([this](Transform* t) {
        auto range = byTransform.equal_range(t);
        if (range.first == range.second) return true;
        for (auto it = range.first; it != range.second; ++it) movedScratch.push_back(it->second);
        return false;
      });
      for (ColliderEntry* e : movedScratch) SyncCollider(*e, false);
    }
    for (auto& b : bodies) {
      if (b->partsDirty) RebuildCompound(*b);
      else if (b->partPosesDirty) UpdatePartPoses(*b);
    }
    syncedChangeCount = Transform::ChangeCount();
  }

  // ---- query helpers ----------------------------------------------------------------------

  bool HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && owner->queriesHitTriggers_);
  }

  /// The collider entry a query may consider, or nullptr.
  static const ColliderEntry* Candidate(const btCollisionObject* o, int layerMask, bool triggers) {
    auto* r = static_cast<const ObjectRef*>(o->getUserPointer());
    if (!r || r->kind != ObjectRef::kCollider) return nullptr;
    auto* e = static_cast<const ColliderEntry*>(r);
    int layer = e->collider->gameObject()->layer;
    if (layer < 0 || layer >= LayerMask::kLayerCount || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) return nullptr;
    if (!triggers && e->collider->IsTrigger()) return nullptr;
    return e;
  }

  /// Clips a cast to the box around everything in the world; false when it misses the box.
  bool ClipToWorld(Vector3 o, Vector3 d, float grow, float& tEnd) {
    btVector3 mn, mx;
    broadphase.getBroadphaseAabb(mn, mx);
    double t0 = 0, t1 = tEnd;
    for (int i = 0; i < 3; ++i) {
      double lo = mn[i] - grow - 1.0, hi = mx[i] + grow + 1.0;
      if (std::fabs(d[i]) < 1e-12) {
        if (o[i] < lo || o[i] > hi) return false;
        continue;
      }
      double a = (lo - o[i]) / d[i], b = (hi - o[i]) / d[i];
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
      if (t0 > t1) return false;
    }
    tEnd = static_cast<float>(t1);
    return true;
  }

  static bool PrepareCast(Vector3 o, Vector3& d, float& maxDistance) {
    if (!Finite(o) || !Finite(d) || std::isnan(maxDistance) || maxDistance < 0) return false;
    float len = d.Magnitude();
    if (len <= 1e-5f) return false;
    d = d / len;
    return true;
  }

  static Vector2 MeshUV(const std::vector<Vector2>& uv, const MeshShapeData& m, int tri, float u, float v) {
    if (uv.empty() || tri < 0 || static_cast<size_t>(tri) * 3 + 2 >= m.indices.size()) return {};
    const Vector2& a = uv[static_cast<size_t>(m.indices[static_cast<size_t>(tri) * 3])];
    const Vector2& b = uv[static_cast<size_t>(m.indices[static_cast<size_t>(tri) * 3 + 1])];
    const Vector2& c = uv[static_cast<size_t>(m.indices[static_cast<size_t>(tri) * 3 + 2])];
    float w = 1.0f - u - v;
    return {a.x * w + b.x * u + c.x * v, a.y * w + b.y * u + c.y * v};
  }

  /// Barycentric weights of b and c for a point on triangle a, b, c.
  static void Barycentric(Vector3 p, Vector3 a, Vector3 b, Vector3 c, float& u, float& v) {
    Vector3 v0 = b - a, v1 = c - a, v2 = p - a;
    double d00 = Vector3::Dot(v0, v0), d01 = Vector3::Dot(v0, v1), d11 = Vector3::Dot(v1, v1);
    double d20 = Vector3::Dot(v2, v0), d21 = Vector3::Dot(v2, v1);
    double den = d00 * d11 - d01 * d01;
    if (std::fabs(den) < 1e-30) {
      u = v = 0;
      return;
    }
    u = static_cast<float>((d11 * d20 - d01 * d21) / den);
    v = static_cast<float>((d00 * d21 - d01 * d20) / den);
  }

  static Vector3 MeshToWorld(const ColliderEntry& e, Vector3 p) {
    return e.plain ? e.position + p : e.position + e.rotation * Vector3::Scale(p, e.scale);
  }

  /// Nearest front-facing triangle of a mesh collider along the ray.
  bool RayMesh(const ColliderEntry& e, Vector3 o, Vector3 d, float tMax, RaycastHit& out) {
    const MeshShapeData& m = *e.mesh;
    Quaternion inv = Quaternion::Inverse(e.rotation);
    Vector3 is{1.0f / e.scale.x, 1.0f / e.scale.y, 1.0f / e.scale.z};
    Vector3 lo = Vector3::Scale(inv * (o - e.position), is);
    Vector3 ld = Vector3::Scale(inv * d, is);
    float best = tMax, bu = 0, bv = 0;
    int bestTri = -1;
    Vector3 bestA, bestB, bestC;
    auto fn = [&](Vector3 a, Vector3 b, Vector3 c, int index) {
      float t, u, v;
      if (shapes::RayTriangle(lo, ld, best, a, b, c, e.flipped, t, u, v) && (bestTri < 0 || t < best)) {
        best = t;
        bu = u;
        bv = v;
        bestTri = index;
        bestA = a;
        bestB = b;
        bestC = c;
      }
    };
    TriangleVisitor<decltype(fn)> visitor(fn);
    m.bvh->performRaycast(&visitor, Bt(lo), Bt(lo + ld * tMax));
    if (bestTri < 0) return false;
    Vector3 n = Vector3::Cross(bestB - bestA, bestC - bestA);
    n = e.rotation * Vector3::Scale(n, is);
    if (e.flipped) n = -n;
    out.distance = best;
    out.point = o + d * best;
    out.normal = n.Normalized();
    out.triangleIndex = bestTri;
    out.textureCoord = MeshUV(m.uv, m, bestTri, bu, bv);
    out.textureCoord2 = MeshUV(m.uv2, m, bestTri, bu, bv);
    return true;
  }

  /// The ray's nearest hit on one collider (its record without the collider handle).
  bool RayCollider(const ColliderEntry& e, Vector3 o, Vector3 d, float tMax, RaycastHit& out) {
    shapes::RayResult r;
    bool hit = false;
    switch (e.collider->Kind()) {
      case Collider::ShapeKind::Box: hit = shapes::RayBox(o, d, tMax, e.center, e.rotation, e.halfExtents, r); break;
      case Collider::ShapeKind::Sphere: hit = shapes::RaySphere(o, d, tMax, e.center, e.radius, r); break;
      case Collider::ShapeKind::Capsule: hit = shapes::RayCapsule(o, d, tMax, e.segA, e.segB, e.radius, r); break;
      case Collider::ShapeKind::Mesh: {
        if (!e.mesh) return false;
        if (e.mesh->bvh) return RayMesh(e, o, d, tMax, out);
        btVector3 from = Bt(o), to = Bt(o + d * tMax);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        btTransform tf, tt;
        tf.setIdentity();
        tt.setIdentity();
        tf.setOrigin(from);
        tt.setOrigin(to);
        btCollisionWorld::rayTestSingle(tf, tt, const_cast<btCollisionObject*>(&e.object), e.shape.get(),
                                        e.object.getWorldTransform(), cb);
        if (!cb.hasHit()) return false;
        r.t = cb.m_closestHitFraction * tMax;
        r.normal = Tw(cb.m_hitNormalWorld).Normalized();
        hit = true;
        break;
      }
    }
    if (!hit) return false;
    out.distance = r.t;
    out.point = o + d * r.t;
    out.normal = r.normal;
    out.triangleIndex = -1;
    out.textureCoord = {};
    out.textureCoord2 = {};
    return true;
  }

  template <class F>
  void VisitRay(Vector3 o, Vector3 d, float tEnd, float grow, F&& fn) {
    btVector3 from = Bt(o), to = Bt(o + d * tEnd);
    RayVisitor<F> visitor(fn, from, to);
    broadphase.rayTest(from, to, visitor, btVector3(-grow, -grow, -grow), btVector3(grow, grow, grow));
  }

  /// The local-space box of a world sphere, for asking a mesh's tree for triangles.
  void LocalSphereBox(const ColliderEntry& e, Vector3 c, float r, btVector3& mn, btVector3& mx) const {
    Quaternion inv = Quaternion::Inverse(e.rotation);
    Vector3 lc = inv * (c - e.position);
    lc = {lc.x / e.scale.x, lc.y / e.scale.y, lc.z / e.scale.z};
    Vector3 ext{r / std::fabs(e.scale.x), r / std::fabs(e.scale.y), r / std::fabs(e.scale.z)};
    mn = Bt(lc - ext);
    mx = Bt(lc + ext);
  }

  bool SphereOverlaps(const ColliderEntry& e, Vector3 c, float r) {
    switch (e.collider->Kind()) {
      case Collider::ShapeKind::Box:
        return (shapes::ClosestOnBox(c, e.center, e.rotation, e.halfExtents) - c).SqrMagnitude() <= r * r;
      case Collider::ShapeKind::Sphere: return (c - e.center).SqrMagnitude() <= (r + e.radius) * (r + e.radius);
      case Collider::ShapeKind::Capsule:
        return (shapes::ClosestOnSegment(c, e.segA, e.segB) - c).SqrMagnitude() <= (r + e.radius) * (r + e.radius);
      case Collider::ShapeKind::Mesh: {
        if (!e.mesh) return false;
        if (e.mesh->bvh) {
          bool found = false;
          auto fn = [&](Vector3 a, Vector3 b, Vector3 cc, int) {
            if (found) return;
            Vector3 wa = MeshToWorld(e, a), wb = MeshToWorld(e, b), wc = MeshToWorld(e, cc);
            if ((shapes::ClosestOnTriangle(c, wa, wb, wc) - c).SqrMagnitude() <= r * r) found = true;
          };
          TriangleVisitor<decltype(fn)> visitor(fn);
          btVector3 mn, mx;
          LocalSphereBox(e, c, r, mn, mx);
          e.mesh->bvh->processAllTriangles(&visitor, mn, mx);
          return found;
        }
        btSphereShape sphere(r);
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(c)));
        struct Result : btCollisionWorld::ContactResultCallback {
          bool found = false;
          bool needsCollision(btBroadphaseProxy*) const override { return true; }
          btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                   const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() <= 0) found = true;
            return 0;
          }
        } result;
        world.contactPairTest(&probe, const_cast<btCollisionObject*>(&e.object), result);
        return result.found;
      }
    }
    return false;
  }

  enum class Sweep { Miss, Hit, Overlap };

  /// Sweeps against a mesh's triangles; one pass through its tree also finds a start overlap.
  Sweep SweepMesh(const ColliderEntry& e, Vector3 o, Vector3 d, float r, float tMax, RaycastHit& out) {
    const MeshShapeData& m = *e.mesh;
    float best = tMax;
    bool any = false, overlap = false;
    shapes::SweepResult bestHit;
    int bestTri = -1;
    Vector3 ba, bb, bc;
    auto fn = [&](Vector3 a, Vector3 b, Vector3 c, int index) {
      if (overlap) return;
      Vector3 wa = MeshToWorld(e, a), wb = MeshToWorld(e, b), wc = MeshToWorld(e, c);
      if ((shapes::ClosestOnTriangle(o, wa, wb, wc) - o).SqrMagnitude() <= r * r) {
        overlap = true;
        return;
      }
      shapes::SweepResult s;
      if (shapes::SweepSphereTriangle(o, d, r, best, wa, wb, wc, false, s) && (!any || s.t < best)) {
        any = true;
        best = s.t;
        bestHit = s;
        bestTri = index;
        ba = wa;
        bb = wb;
        bc = wc;
      }
    };
    TriangleVisitor<decltype(fn)> visitor(fn);
    Quaternion inv = Quaternion::Inverse(e.rotation);
    Vector3 is{1.0f / e.scale.x, 1.0f / e.scale.y, 1.0f / e.scale.z};
    Vector3 lo = Vector3::Scale(inv * (o - e.position), is);
    Vector3 lt = Vector3::Scale(inv * (o + d * tMax - e.position), is);
    Vector3 ext{r / std::fabs(e.scale.x), r / std::fabs(e.scale.y), r / std::fabs(e.scale.z)};
    m.bvh->performConvexcast(&visitor, Bt(lo), Bt(lt), Bt(-ext), Bt(ext));
    if (overlap) return Sweep::Overlap;
    if (!any) return Sweep::Miss;
    float u, v;
    Barycentric(bestHit.contact, ba, bb, bc, u, v);
    out.distance = bestHit.t;
    out.point = bestHit.contact;
    out.normal = bestHit.normal;
    out.triangleIndex = bestTri;
    out.textureCoord = MeshUV(m.uv, m, bestTri, u, v);
    out.textureCoord2 = MeshUV(m.uv2, m, bestTri, u, v);
    return Sweep::Hit;
  }

  /// A sphere swept along the ray against one collider: where it first meets it, or that it
  /// overlaps it already at the start.
  Sweep SweepCollider(const ColliderEntry& e, Vector3 o, Vector3 d, float r, float tMax, RaycastHit& out) {
    if (e.collider->Kind() == Collider::ShapeKind::Mesh && e.mesh && e.mesh->bvh) return SweepMesh(e, o, d, r, tMax, out);
    if (SphereOverlaps(e, o, r)) return Sweep::Overlap;
    shapes::SweepResult s;
    bool hit = false;
    switch (e.collider->Kind()) {
      case Collider::ShapeKind::Box:
        hit = shapes::SweepSphereBox(o, d, r, tMax, e.center, e.rotation, e.halfExtents, s);
        break;
      case Collider::ShapeKind::Sphere: hit = shapes::SweepSphereSphere(o, d, r, tMax, e.center, e.radius, s); break;
      case Collider::ShapeKind::Capsule:
        hit = shapes::SweepSphereCapsule(o, d, r, tMax, e.segA, e.segB, e.radius, s);
        break;
      case Collider::ShapeKind::Mesh: {
        if (!e.mesh) return Sweep::Miss;
        btSphereShape sphere(r);
        btTransform from(btQuaternion::getIdentity(), Bt(o)), to(btQuaternion::getIdentity(), Bt(o + d * tMax));
        btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
        btCollisionWorld::objectQuerySingle(&sphere, from, to, const_cast<btCollisionObject*>(&e.object), e.shape.get(),
                                            e.object.getWorldTransform(), cb, 0);
        if (!cb.hasHit()) return Sweep::Miss;
        s.t = cb.m_closestHitFraction * tMax;
        s.normal = Tw(cb.m_hitNormalWorld).Normalized();
        s.contact = Tw(cb.m_hitPointWorld);
        hit = true;
        break;
      }
    }
    if (!hit) return Sweep::Miss;
    out.distance = s.t;
    out.point = s.contact;
    out.normal = s.normal;
    out.triangleIndex = -1;
    out.textureCoord = {};
    out.textureCoord2 = {};
    return Sweep::Hit;
  }

  // ---- contacts ---------------------------------------------------------------------------

  ColliderEntry* Resolve(const btCollisionObject* o, int index) const {
    auto* r = static_cast<const ObjectRef*>(o->getUserPointer());
    if (!r) return nullptr;
    if (r->kind == ObjectRef::kCollider)
      return const_cast<ColliderEntry*>(static_cast<const ColliderEntry*>(r));
    auto* b = static_cast<const BodyEntry*>(r);
    if (index >= 0 && static_cast<size_t>(index) < b->parts.size()) return b->parts[static_cast<size_t>(index)];
    if (b->parts.size() == 1) return b->parts[0];
    return nullptr;
  }

  enum class Phase { Enter, Stay, Exit };
  struct ContactEvent {
    Phase phase;
    bool trigger;
    Handle<Collider> a, b;
    std::vector<TouchPoint> points;
  };
  // Scratch of Contacts and the deliveries, kept so that a steady step allocates nothing: the
  // events (their point lists keep their room), the pair index, the next touching list.
  std::vector<ContactEvent> events;
  std::vector<std::pair<PairKey, size_t>> eventIndex;
  std::vector<std::pair<PairKey, bool>> touchingNow;
  std::vector<std::shared_ptr<Component>> deliverList;
  Collision deliverCollision;

  static Vector3 StepVelocity(const Collider* c) {
    ColliderEntry* e = EntryOf(c);
    return e && e->body ? e->body->stepVelocity : Vector3{};
  }

  void DeliverTo(GameObject* go, Phase phase, bool trigger, Collider* other, const Collision& col) {
    if (!go || go->IsDestroyed() || !go->ActiveInHierarchy()) return;
    // A copy: callbacks may add or remove components. Taken out of the scratch while in use, so
    // that a delivery started from a callback gets its own.
    std::vector<std::shared_ptr<Component>> list;
    list.swap(deliverList);
    list.assign(go->Components().begin(), go->Components().end());
    for (const auto& c : list) {
      if (c->IsDestroyed() || c.get() == go->transform()) continue;
      // Like every contact record, these reach disabled components too, so a contact can enable one.
      if (trigger) {
        if (phase == Phase::Enter) c->OnTriggerEnter(other);
        else if (phase == Phase::Stay) c->OnTriggerStay(other);
        else c->OnTriggerExit(other);
      } else {
        if (phase == Phase::Enter) c->OnCollisionEnter(col);
        else if (phase == Phase::Stay) c->OnCollisionStay(col);
        else c->OnCollisionExit(col);
      }
      if (!EntryOf(other)) break;  // the other collider left the world meanwhile
    }
    list.clear();
    if (deliverList.capacity() < list.capacity()) deliverList.swap(list);
  }

  /// One side of a contact: `self` receives, `other` is described.
  void DeliverSide(const ContactEvent& ev, Collider* self, Collider* other, bool selfIsA) {
    Collision col;
    col.contacts.swap(deliverCollision.contacts);  // its room, kept from step to step
    col.contacts.clear();
    if (!ev.trigger) {
      col.collider = other;
      col.rigidbody = other->AttachedRigidbody();
      col.relativeVelocity = StepVelocity(other) - StepVelocity(self);
      for (const TouchPoint& p : ev.points) {
        ContactPoint cp;
        cp.point = (p.onA + p.onB) * 0.5f;
        cp.normal = selfIsA ? p.normalOnB : -p.normalOnB;
        cp.separation = p.distance;
        cp.thisCollider = self;
        cp.otherCollider = other;
        col.contacts.push_back(cp);
      }
    }
    GameObject* go = self->gameObject();
    Rigidbody* body = self->AttachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    DeliverTo(go, ev.phase, ev.trigger, other, col);
    if (bodyObject && bodyObject != go && EntryOf(self) && EntryOf(other))
      DeliverTo(bodyObject, ev.phase, ev.trigger, other, col);
    col.contacts.clear();
    if (deliverCollision.contacts.capacity() < col.contacts.capacity()) deliverCollision.contacts.swap(col.contacts);
  }

  void Contacts() {
    // Events reuse their slots (and point lists) from the last step; `count` are this step's.
    size_t count = 0;
    auto addEvent = [&](Phase phase, bool trigger, Collider* a, Collider* b) -> ContactEvent& {
      if (count == events.size()) events.emplace_back();
      ContactEvent& ev = events[count++];
      ev.phase = phase;
      ev.trigger = trigger;
      ev.a = a;
      ev.b = b;
      ev.points.clear();
      return ev;
    };
    eventIndex.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() > kTouchDistance) continue;
        ColliderEntry* ea = Resolve(m->getBody0(), pt.m_index0);
        ColliderEntry* eb = Resolve(m->getBody1(), pt.m_index1);
        if (!ea || !eb || ea == eb) continue;
        TouchPoint tp{Tw(pt.getPositionWorldOnA()), Tw(pt.getPositionWorldOnB()), Tw(pt.m_normalWorldOnB),
                      pt.getDistance()};
        if (ea->collider->InstanceId() > eb->collider->InstanceId()) {
          std::swap(ea, eb);
          std::swap(tp.onA, tp.onB);
          tp.normalOnB = -tp.normalOnB;
        }
        PairKey key{ea->collider, eb->collider};
        auto it = std::find_if(eventIndex.begin(), eventIndex.end(), [&](const auto& e) { return e.first == key; });
        if (it == eventIndex.end()) {
          bool trigger = ea->collider->IsTrigger() || eb->collider->IsTrigger();
          eventIndex.push_back({key, count});
          addEvent(Touching(key) ? Phase::Stay : Phase::Enter, trigger, ea->collider, eb->collider);
          it = eventIndex.end() - 1;
        }
        events[it->second].points.push_back(tp);
      }
    }
    touchingNow.clear();
    for (const auto& [key, i] : eventIndex) touchingNow.push_back({key, events[i].trigger});
    std::sort(touchingNow.begin(), touchingNow.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [key, trigger] : touching) {
      auto it = std::lower_bound(touchingNow.begin(), touchingNow.end(), key,
                                 [](const auto& e, const PairKey& k) { return e.first < k; });
      if (it == touchingNow.end() || !(it->first == key))
        addEvent(Phase::Exit, trigger, const_cast<Collider*>(key.first), const_cast<Collider*>(key.second));
    }
    touching.swap(touchingNow);
    for (size_t i = 0; i < count; ++i) {
      const ContactEvent& ev = events[i];
      Collider* a = ev.a.get();
      Collider* b = ev.b.get();
      if (!a || !b || !EntryOf(a) || !EntryOf(b)) continue;
      DeliverSide(ev, a, b, true);
      if (EntryOf(a) && EntryOf(b)) DeliverSide(ev, b, a, false);
    }
  }

  void ForgetPairs(const Collider* c) {
    touching.erase(std::remove_if(touching.begin(), touching.end(),
                                  [c](const auto& e) { return e.first.first == c || e.first.second == c; }),
                   touching.end());
  }
};

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& /*engine*/) : impl_(std::make_unique<Impl>(this)) {
  // Particles meet colliders once there is a world to meet.
  ParticleCollisions::Install();
}

PhysicsWorld::~PhysicsWorld() {
  Impl& w = *impl_;
  for (auto& e : w.colliders) {
    w.LeaveBroadphase(*e);
    *e->collider->entry_ = nullptr;
  }
  for (auto& b : w.bodies) {
    w.RemoveFromWorld(*b);
    *b->body->entry_ = nullptr;
  }
  w.colliders.clear();
  w.bodies.clear();
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (auto* w = engine.FindSystem<PhysicsWorld>()) return *w;
  auto made = std::make_unique<PhysicsWorld>(engine);
  PhysicsWorld* raw = made.get();
  engine.AdoptSystem(std::move(made));
  return *raw;
}

Vector3 PhysicsWorld::Gravity() const { return Tw(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 g) {
  if (!Finite(g)) {
    Log::Error("Physics: gravity must be finite");
    return;
  }
  impl_->world.setGravity(Bt(g));
  for (auto& b : impl_->bodies)
    if (b->inWorld) impl_->ApplyBodySettings(*b);
}

void PhysicsWorld::Sync() { impl_->Sync(); }

int PhysicsWorld::ColliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }

void PhysicsWorld::AddCollider(Collider* c) {
  Impl& w = *impl_;
  if (Impl::EntryOf(c)) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = c;
  e->transform = c->transform();
  e->world = this;
  e->index = w.colliders.size();
  e->object.setUserPointer(static_cast<ObjectRef*>(e.get()));
  e->meshDirty = c->Kind() == Collider::ShapeKind::Mesh;
  if (e->meshDirty) w.BuildMesh(*e);
  *c->entry_ = e.get();
  w.byTransform.emplace(e->transform, e.get());
  c->transform()->Watch(true);
  w.colliders.push_back(std::move(e));
  w.Mark();
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  Impl& w = *impl_;
  ColliderEntry* e = Impl::EntryOf(c);
  if (!e) return;
  w.LeaveBroadphase(*e);
  if (e->body && e->role == ColliderRole::Part) w.RebuildCompound(*e->body, e);
  w.ForgetPairs(c);
  *c->entry_ = nullptr;
  for (auto [it, end] = w.byTransform.equal_range(e->transform); it != end; ++it)
    if (it->second == e) {
      w.byTransform.erase(it);
      break;
    }
  const_cast<Transform*>(e->transform)->Watch(false);
  size_t i = e->index;
  if (i + 1 != w.colliders.size()) {
    std::swap(w.colliders[i], w.colliders.back());
    w.colliders[i]->index = i;
  }
  w.colliders.pop_back();
  w.Mark();
}

void PhysicsWorld::ColliderChanged(Collider* c, bool meshGiven) {
  Impl& w = *impl_;
  ColliderEntry* e = Impl::EntryOf(c);
  if (!e) return;
  if (meshGiven) {
    // The mesh is read now, as it is when handed over.
    if (w.BuildMesh(*e)) e->shapeDirty = true;
    else e->havePose = false;  // same shape, moved triangles: new bounds
  } else {
    e->shapeDirty = true;
  }
  w.Mark();
}

void detail::RefitMeshShape::RefitWhole(const btVector3& lo, const btVector3& hi) {
  btOptimizedBvh* tree = getOptimizedBvh();
  if (!tree) return;
  tree->refit(m_meshInterface, lo, hi);
  const btVector3 margin(getMargin(), getMargin(), getMargin());
  m_localAabbMin = lo - margin;
  m_localAabbMax = hi + margin;
}

void detail::RefitMeshShape::RefitRegion(const btVector3& mn, const btVector3& mx) {
  btOptimizedBvh* tree = getOptimizedBvh();
  if (!tree || !tree->isQuantized()) {
    refitTree(mn, mx);
    return;
  }
  tree->refitPartial(getMeshInterface(), mn, mx);
  QuantizedNodeArray& nodes = tree->getQuantizedNodeArray();
  if (!topNodesFound_) {
    // Every node not inside a subtree lies above subtrees: an inner node with two children.
    std::vector<char> inSubtree(static_cast<size_t>(nodes.size()), 0);
    const BvhSubtreeInfoArray& subtrees = tree->getSubtreeInfoArray();
    for (int s = 0; s < subtrees.size(); ++s)
      for (int i = subtrees[s].m_rootNodeIndex; i < subtrees[s].m_rootNodeIndex + subtrees[s].m_subtreeSize; ++i)
        if (i >= 0 && i < nodes.size()) inSubtree[static_cast<size_t>(i)] = 1;
    for (int i = 0; i < nodes.size(); ++i)
      if (!inSubtree[static_cast<size_t>(i)] && !nodes[i].isLeafNode()) topNodes_.push_back(i);
    topNodesFound_ = true;
  }
  // Children come after their parent in the tree's order: walk back to the root.
  for (auto it = topNodes_.rbegin(); it != topNodes_.rend(); ++it) {
    btQuantizedBvhNode& node = nodes[*it];
    const int left = *it + 1;
    const int right = nodes[left].isLeafNode() ? left + 1 : left + nodes[left].getEscapeIndex();
    for (int k = 0; k < 3; ++k) {
      node.m_quantizedAabbMin[k] = std::min(nodes[left].m_quantizedAabbMin[k], nodes[right].m_quantizedAabbMin[k]);
      node.m_quantizedAabbMax[k] = std::max(nodes[left].m_quantizedAabbMax[k], nodes[right].m_quantizedAabbMax[k]);
    }
  }
  m_localAabbMin.setMin(mn);
  m_localAabbMax.setMax(mx);
}

void PhysicsWorld::ColliderMoved(Collider* c, const Bounds& moved, IndexRange vertices) {
  Impl& w = *impl_;
  ColliderEntry* e = Impl::EntryOf(c);
  if (!e) return;
  auto* mc = c->Kind() == Collider::ShapeKind::Mesh ? static_cast<MeshCollider*>(c) : nullptr;
  const MeshPtr mesh = mc ? mc->SharedMesh() : nullptr;
  if (!mesh || mc->Convex() || e->meshDirty || !e->mesh || !e->mesh->bvh ||
      e->mesh->vertices.size() != mesh->Vertices().size() * 3) {
    ColliderChanged(c, true);
    return;
  }
  MeshShapeData& d = *e->mesh;
  const auto& verts = mesh->Vertices();
  const size_t end = std::min(vertices.end, verts.size());
  for (size_t i = vertices.first; i < end; ++i) {
    if (!Finite(verts[i])) {
      ColliderChanged(c, true);  // logged and left without shape there
      return;
    }
    d.vertices[i * 3] = verts[i].x;
    d.vertices[i * 3 + 1] = verts[i].y;
    d.vertices[i * 3 + 2] = verts[i].z;
  }
  const btVector3 mn = Bt(moved.Min()), mx = Bt(moved.Max());
  const bool inside = mn.x() >= d.quantMin.x() && mn.y() >= d.quantMin.y() && mn.z() >= d.quantMin.z() &&
                      mx.x() <= d.quantMax.x() && mx.y() <= d.quantMax.y() && mx.z() <= d.quantMax.z();
  if (inside) {
    // Only the tree nodes over the moved region are refitted; the shape's bounds only grow.
    d.bvh->RefitRegion(mn, mx);
  } else {
    // Beyond what the quantised tree can express: a whole refit sets new quantisation.
    btVector3 amn, amx;
    CornersBox(verts, d.indices, amn, amx);
    d.bvh->RefitWhole(amn, amx);
    d.quantMin = amn - btVector3(0.9f, 0.9f, 0.9f);
    d.quantMax = amx + btVector3(0.9f, 0.9f, 0.9f);
  }
  e->havePose = false;  // new bounds for the broadphase
  w.Mark();
}

Bounds PhysicsWorld::ColliderBounds(const Collider* c) {
  Impl& w = *impl_;
  w.Sync();
  ColliderEntry* e = Impl::EntryOf(c);
  if (!e || !e->inBroadphase) return Bounds();
  btVector3 mn, mx;
  e->shape->getAabb(e->object.getWorldTransform(), mn, mx);
  Bounds b;
  b.SetMinMax(Tw(mn), Tw(mx));
  return b;
}

Rigidbody* PhysicsWorld::ColliderBody(const Collider* c) {
  impl_->Sync();
  ColliderEntry* e = Impl::EntryOf(c);
  return e && e->body ? e->body->body : nullptr;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  Impl& w = *impl_;
  if (Impl::EntryOf(rb)) return;
  auto b = std::make_unique<BodyEntry>();
  b->body = rb;
  b->world = this;
  b->index = w.bodies.size();
  b->compound = std::make_unique<btCompoundShape>(true, 4);
  btRigidBody::btRigidBodyConstructionInfo info(rb->Mass(), nullptr, b->compound.get());
  b->rigid = std::make_unique<btRigidBody>(info);
  b->rigid->setUserPointer(static_cast<ObjectRef*>(b.get()));
  b->lastPosition = rb->transform()->Position();
  b->lastRotation = rb->transform()->Rotation();
  b->havePose = true;
  btTransform pose = w.BodyPose(*b);
  b->rigid->setWorldTransform(pose);
  b->rigid->setInterpolationWorldTransform(pose);
  if (!rb->IsKinematic()) {
    b->rigid->setLinearVelocity(Bt(rb->velocity_));
    b->rigid->setAngularVelocity(Bt(rb->angularVelocity_));
  }
  *rb->entry_ = b.get();
  w.AddToWorld(*b);
  b->partsDirty = true;
  w.bodies.push_back(std::move(b));
  ++w.attachEpoch;
  w.Mark();
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  Impl& w = *impl_;
  BodyEntry* b = Impl::EntryOf(rb);
  if (!b) return;
  rb->velocity_ = Tw(b->rigid->getLinearVelocity());
  rb->angularVelocity_ = Tw(b->rigid->getAngularVelocity());
  *rb->pendingForce_ = {};
  w.RemoveFromWorld(*b);
  for (auto& e : w.colliders)
    if (e->body == b) {
      e->body = nullptr;
      e->role = ColliderRole::Static;
      e->shapeDirty = true;
    }
  *rb->entry_ = nullptr;
  size_t i = b->index;
  if (i + 1 != w.bodies.size()) {
    std::swap(w.bodies[i], w.bodies.back());
    w.bodies[i]->index = i;
  }
  w.bodies.pop_back();
  ++w.attachEpoch;
  w.Mark();
}

void PhysicsWorld::BodyChanged(Rigidbody* rb) {
  Impl& w = *impl_;
  BodyEntry* b = Impl::EntryOf(rb);
  if (!b) return;
  bool kinematicChanged = b->kinematicInWorld != rb->IsKinematic();
  if (kinematicChanged) {
    // Taken out and put back, so that its pairs are judged again.
    w.RemoveFromWorld(*b);
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    b->partsDirty = true;  // a non-convex mesh part only stays with a kinematic body
    w.AddToWorld(*b);
    ++w.attachEpoch;
    w.Mark();
  } else {
    w.ApplyBodySettings(*b);
  }
}

void PhysicsWorld::SetBodyVelocity(Rigidbody* rb, Vector3 v, bool angular) {
  BodyEntry* b = Impl::EntryOf(rb);
  if (!b || rb->IsKinematic()) return;
  if (angular) b->rigid->setAngularVelocity(Bt(v));
  else b->rigid->setLinearVelocity(Bt(v));
}

void PhysicsWorld::BodyImpulse(Rigidbody* rb, Vector3 dv) {
  BodyEntry* b = Impl::EntryOf(rb);
  if (!b || rb->IsKinematic()) return;
  b->rigid->setLinearVelocity(b->rigid->getLinearVelocity() + Bt(dv));
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody* rb, bool angular) const {
  BodyEntry* b = Impl::EntryOf(rb);
  if (!b) return angular ? rb->angularVelocity_ : rb->velocity_;
  return Tw(angular ? b->rigid->getAngularVelocity() : b->rigid->getLinearVelocity());
}

void PhysicsWorld::PhysicsStep(float dt) {
  Impl& w = *impl_;
  w.Sync();
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  for (auto& bp : w.bodies) {
    BodyEntry& b = *bp;
    Rigidbody* rb = b.body;
    if (!b.inWorld || rb->IsKinematic()) {
      *rb->pendingForce_ = {};
      continue;
    }
    btRigidBody& r = *b.rigid;
    r.setLinearVelocity(r.getLinearVelocity() * std::max(0.0f, 1.0f - rb->Drag() * dt));
    r.setAngularVelocity(r.getAngularVelocity() * std::max(0.0f, 1.0f - rb->AngularDrag() * dt));
    b.stepVelocity = Tw(r.getLinearVelocity());
    Vector3 f = *rb->pendingForce_;
    *rb->pendingForce_ = {};
    if (f.SqrMagnitude() > 0) r.applyCentralForce(Bt(f));
  }
  w.world.stepSimulation(dt, 0);
  // Dynamic bodies own their pose now: write it back to their transforms.
  for (auto& bp : w.bodies) {
    BodyEntry& b = *bp;
    if (!b.inWorld) continue;
    if (b.body->IsKinematic()) {
      b.stepVelocity = Tw(b.rigid->getLinearVelocity());
      continue;
    }
    const btTransform& pose = b.rigid->getWorldTransform();
    Transform* t = b.body->transform();
    t->SetPositionAndRotation(Tw(pose.getOrigin()), Tw(pose.getRotation()));
    b.lastPosition = t->Position();
    b.lastRotation = t->Rotation();
    b.rigid->setWorldTransform(btTransform(Bt(b.lastRotation), Bt(b.lastPosition)));
  }
  w.Contacts();
}

// ---- queries --------------------------------------------------------------------------------

bool PhysicsWorld::RaycastNearest(Vector3 o, Vector3 d, float maxDistance, int layerMask,
                                  QueryTriggerInteraction triggers, RaycastHit* hit) {
  Impl& w = *impl_;
  w.Sync();
  if (!Impl::PrepareCast(o, d, maxDistance)) return false;
  float tEnd = maxDistance;
  if (!w.ClipToWorld(o, d, 0, tEnd)) return false;
  bool hitTriggers = w.HitsTriggers(triggers);
  float best = tEnd;
  const ColliderEntry* bestEntry = nullptr;
  RaycastHit record;
  auto fn = [&](const btCollisionObject* obj) {
    const ColliderEntry* e = Impl::Candidate(obj, layerMask, hitTriggers);
    if (!e) return;
    RaycastHit h;
    if (w.RayCollider(*e, o, d, best, h) && (!bestEntry || h.distance < best)) {
      best = h.distance;
      bestEntry = e;
      record = h;
    }
  };
  w.VisitRay(o, d, tEnd, 0, fn);
  if (!bestEntry) return false;
  if (hit) {
    *hit = record;
    hit->collider = bestEntry->collider;
  }
  return true;
}

void PhysicsWorld::RaycastEvery(Vector3 o, Vector3 d, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers, std::vector<RaycastHit>& out) {
  Impl& w = *impl_;
  w.Sync();
  out.clear();
  if (!Impl::PrepareCast(o, d, maxDistance)) return;
  float tEnd = maxDistance;
  if (!w.ClipToWorld(o, d, 0, tEnd)) return;
  bool hitTriggers = w.HitsTriggers(triggers);
  auto fn = [&](const btCollisionObject* obj) {
    const ColliderEntry* e = Impl::Candidate(obj, layerMask, hitTriggers);
    if (!e) return;
    RaycastHit h;
    if (w.RayCollider(*e, o, d, tEnd, h)) {
      h.collider = e->collider;
      out.push_back(h);
    }
  };
  w.VisitRay(o, d, tEnd, 0, fn);
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

int PhysicsWorld::RaycastInto(Vector3 o, Vector3 d, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                              std::span<RaycastHit> results) {
  if (results.empty()) return 0;
  std::vector<RaycastHit>& all = impl_->scratch;
  RaycastEvery(o, d, maxDistance, layerMask, triggers, all);
  size_t n = std::min(all.size(), results.size());
  std::copy(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), results.begin());
  all.clear();
  return static_cast<int>(n);
}

bool PhysicsWorld::SphereCastNearest(Vector3 o, float radius, Vector3 d, float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers, RaycastHit* hit) {
  Impl& w = *impl_;
  w.Sync();
  if (!Impl::PrepareCast(o, d, maxDistance) || !std::isfinite(radius) || radius < 0) return false;
  float r = std::max(radius, kMinScale);
  float tEnd = maxDistance;
  if (!w.ClipToWorld(o, d, r, tEnd)) return false;
  bool hitTriggers = w.HitsTriggers(triggers);
  float best = tEnd;
  const ColliderEntry* bestEntry = nullptr;
  RaycastHit record;
  auto fn = [&](const btCollisionObject* obj) {
    const ColliderEntry* e = Impl::Candidate(obj, layerMask, hitTriggers);
    if (!e) return;
    RaycastHit h;
    if (w.SweepCollider(*e, o, d, r, best, h) == Impl::Sweep::Hit && (!bestEntry || h.distance < best)) {
      best = h.distance;
      bestEntry = e;
      record = h;
    }
  };
  w.VisitRay(o, d, tEnd, r, fn);
  if (!bestEntry) return false;
  if (hit) {
    *hit = record;
    hit->collider = bestEntry->collider;
  }
  return true;
}

void PhysicsWorld::SphereCastEvery(Vector3 o, float radius, Vector3 d, float maxDistance, int layerMask,
                                   QueryTriggerInteraction triggers, std::vector<RaycastHit>& out) {
  Impl& w = *impl_;
  w.Sync();
  out.clear();
  if (!Impl::PrepareCast(o, d, maxDistance) || !std::isfinite(radius) || radius < 0) return;
  float r = std::max(radius, kMinScale);
  float tEnd = maxDistance;
  if (!w.ClipToWorld(o, d, r, tEnd)) return;
  bool hitTriggers = w.HitsTriggers(triggers);
  auto fn = [&](const btCollisionObject* obj) {
    const ColliderEntry* e = Impl::Candidate(obj, layerMask, hitTriggers);
    if (!e) return;
    RaycastHit h;
    Impl::Sweep result = w.SweepCollider(*e, o, d, r, tEnd, h);
    if (result == Impl::Sweep::Miss) return;
    if (result == Impl::Sweep::Overlap) {
      h.distance = 0;
      h.point = {};
      h.normal = -d;
    }
    h.collider = e->collider;
    out.push_back(h);
  };
  w.VisitRay(o, d, tEnd, r, fn);
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

void PhysicsWorld::OverlapSphere(Vector3 c, float radius, int layerMask, QueryTriggerInteraction triggers,
                                 std::vector<Collider*>& out, bool firstOnly) {
  Impl& w = *impl_;
  w.Sync();
  out.clear();
  if (!Finite(c) || !std::isfinite(radius) || radius < 0) return;
  bool hitTriggers = w.HitsTriggers(triggers);
  auto fn = [&](const btCollisionObject* obj) {
    if (firstOnly && !out.empty()) return;
    const ColliderEntry* e = Impl::Candidate(obj, layerMask, hitTriggers);
    if (e && w.SphereOverlaps(*e, c, radius)) out.push_back(e->collider);
  };
  AabbVisitor<decltype(fn)> visitor(fn);
  w.broadphase.aabbTest(Bt(c - Vector3::one() * radius), Bt(c + Vector3::one() * radius), visitor);
}

}  // namespace tw
