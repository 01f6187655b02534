// Queries of the physics world: rays, sphere casts and sphere overlaps, found through Bullet's
// broadphase and tested exactly against each collider's shape.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/ShapeQueries.h"
#include "platform/scene/GameObject.h"

namespace tw {

using detail::Bt;
using detail::ColliderEntry;
using detail::Finite;
using detail::kMinScale;
using detail::MeshShapeData;
using detail::ObjectRef;
using detail::Sweep;
using detail::Tw;

namespace {

/// Gathers the broadphase entries along a segment (optionally grown by a box, for sweeps).
struct RayVisitor final : btBroadphaseRayCallback {
  std::vector<const btCollisionObject*>& found;
  // Bullet's tree walk reads the inverse direction, the signs and the length from the callback
  // instead of working them out, so all three must be set before the visitor goes to rayTest.
  RayVisitor(std::vector<const btCollisionObject*>& f, const btVector3& from, const btVector3& to) : found(f) {
    btVector3 dir = (to - from);
    btScalar len = dir.length();
    dir = len > 0 ? dir / len : btVector3(0, 0, 1);
    for (int i = 0; i < 3; ++i) {
      // An axis the ray does not move along gets a huge finite inverse instead of infinity. A ray
      // straight up z has inverses (BT_LARGE_FLOAT, BT_LARGE_FLOAT, 1) and signs (0, 0, 0).
      m_rayDirectionInverse[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  // Only collects: the exact tests wait until the tree walk is over, so that VisitFound can put
  // the objects in key order first.
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

/// Gathers the broadphase entries whose boxes meet a box.
struct AabbVisitor final : btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*>& found;
  explicit AabbVisitor(std::vector<const btCollisionObject*>& f) : found(f) {}
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// An object without a user pointer counts as key 0 and so sorts behind those with larger keys.
uint64_t KeyOf(const btCollisionObject* o) {
  auto* r = static_cast<const ObjectRef*>(o->getUserPointer());
  return r ? r->key : 0;
}

/// Calls `fn(a, b, c, triangleIndex)` for the local-space triangles a tree reports.
template <class F>
struct TriangleVisitor final : btTriangleCallback {
  // Held by reference: the callable must outlive the visitor. The callers here keep both as locals
  // of one function.
  F& fn;
  explicit TriangleVisitor(F& f) : fn(f) {}
  void processTriangle(btVector3* t, int /*part*/, int index) override { fn(Tw(t[0]), Tw(t[1]), Tw(t[2]), index); }
};

/// The collider entry a query may consider, or nullptr.
const ColliderEntry* Candidate(const btCollisionObject* o, int layerMask, bool triggers) {
  auto* r = static_cast<const ObjectRef*>(o->getUserPointer());
  // The kind must be checked before the cast below. Bodies' own objects turn up in the broadphase
  // too; they are skipped because each collider is queried through its own object, even when it is
  // part of a body.
  if (!r || r->kind != ObjectRef::kCollider) return nullptr;
  auto* e = static_cast<const ColliderEntry*>(r);
  int layer = e->collider->gameObject()->layer;
  // The range test comes first because shifting by a negative or too large count is undefined.
  // With mask 5 (bits 0 and 2), layer 2 gives 5 >> 2 = 1 and passes; layer 1 gives 2, whose lowest
  // bit is 0, and is left out.
  if (layer < 0 || layer >= LayerMask::kLayerCount || !((static_cast<unsigned>(layerMask) >> layer) & 1u))
    return nullptr;
  if (!triggers && e->collider->IsTrigger()) return nullptr;
  return e;
}

// Checks a cast and makes d a unit vector in place, so that a parameter t along the ray is a world
// distance from here on. An infinite maxDistance is accepted, which is why ClipToWorld has to
// follow before an end point is computed.
bool PrepareCast(Vector3 o, Vector3& d, float& maxDistance) {
  if (!Finite(o) || !Finite(d) || std::isnan(maxDistance) || maxDistance < 0) return false;
  float len = d.Magnitude();
  if (len <= 1e-5f) return false;
  d = d / len;
  return true;
}

// Blends the corners' coordinates with weights w, u and v for the first, second and third corner:
// u = 0.25 and v = 0.5 leave w = 0.25. A mesh without this uv set, or a triangle outside the index
// list, gives (0, 0). The list is indexed by vertex, so a set that is present needs an entry for
// each vertex.
Vector2 MeshUV(const std::vector<Vector2>& uv, const MeshShapeData& m, int tri, float u, float v) {
  if (uv.empty() || tri < 0 || static_cast<size_t>(tri) * 3 + 2 >= m.indices.size()) return {};
  const Vector2& a = uv[static_cast<size_t>(m.indices[static_cast<size_t>(tri) * 3])];
  const Vector2& b = uv[static_cast<size_t>(m.indices[static_cast<size_t>(tri) * 3 + 1])];
  const Vector2& c = uv[static_cast<size_t>(m.indices[static_cast<size_t>(tri) * 3 + 2])];
  float w = 1.0f - u - v;
  return {a.x * w + b.x * u + c.x * v, a.y * w + b.y * u + c.y * v};
}

/// Barycentric weights of b and c for a point on triangle a, b, c.
void Barycentric(Vector3 p, Vector3 a, Vector3 b, Vector3 c, float& u, float& v) {
  // Solves for p - a = u * v0 + v * v1 by least squares, so a point slightly off the plane still
  // gets the weights of its projection. For a = (0,0,0), b = (2,0,0), c = (0,2,0), p = (1,0.5,0):
  // d00 = d11 = 4, d01 = 0, d20 = 2, d21 = 1, den = 16, hence u = 0.5 and v = 0.25.
  Vector3 v0 = b - a, v1 = c - a, v2 = p - a;
  double d00 = Vector3::Dot(v0, v0), d01 = Vector3::Dot(v0, v1), d11 = Vector3::Dot(v1, v1);
  double d20 = Vector3::Dot(v2, v0), d21 = Vector3::Dot(v2, v1);
  double den = d00 * d11 - d01 * d01;
  // A triangle without area has no unique weights; zeros make the caller use the first corner's
  // coordinates.
  if (std::fabs(den) < 1e-30) {
    u = v = 0;
    return;
  }
  u = static_cast<float>((d11 * d20 - d01 * d21) / den);
  v = static_cast<float>((d00 * d21 - d01 * d20) / den);
}

// Scale, then rotation, then position; RayMesh, SweepMesh and LocalSphereBox undo them in the
// reverse order, so a change here must be made there too. A plain mesh needs the shift alone.
Vector3 MeshToWorld(const ColliderEntry& e, Vector3 p) {
  return e.plain ? e.position + p : e.position + e.rotation * Vector3::Scale(p, e.scale);
}

/// Nearest front-facing triangle of a mesh collider along the ray.
bool RayMesh(const ColliderEntry& e, Vector3 o, Vector3 d, float tMax, RaycastHit& out) {
  const MeshShapeData& m = *e.mesh;
  Quaternion inv = Quaternion::Inverse(e.rotation);
  Vector3 is{1.0f / e.scale.x, 1.0f / e.scale.y, 1.0f / e.scale.z};
  Vector3 lo = Vector3::Scale(inv * (o - e.position), is);
  // The local direction is deliberately not made unit length again, which keeps t equal to the
  // world distance. With scale 2, an origin 10 in front of a face becomes 5 and the direction's
  // length 0.5, so t is still 5 / 0.5 = 10.
  Vector3 ld = Vector3::Scale(inv * d, is);
  float best = tMax, bu = 0, bv = 0;
  int bestTri = -1;
  Vector3 bestA, bestB, bestC;
  auto fn = [&](Vector3 a, Vector3 b, Vector3 c, int index) {
    float t, u, v;
    // The shrinking best is also the limit handed to the triangle test. A later triangle must be
    // strictly nearer, so of two at the same distance the one the tree reports first stays.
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
  // Normals take the inverse scale, or they would tilt under an uneven one. With scale (2,1,1), a
  // slope along (1,-1,0) becomes (2,-1,0); its normal (1,1,0) becomes (0.5,1,0), and their dot
  // product is 1 - 1 = 0.
  n = e.rotation * Vector3::Scale(n, is);
  // A mirroring scale reverses the winding of the triangles in the world, so the normal has to
  // turn round to stay on the side the ray struck.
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
      // A mesh collider with a triangle tree fills the whole record itself, with triangle and uv.
      // One without it is tested through its Bullet shape below.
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
      // Bullet reports a fraction of the segment from..to; d is a unit vector, so a fraction of
      // 0.25 with tMax = 40 is a distance of 10.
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
  // -1 marks a hit that has no triangle; the uv fields are zero along with it.
  out.triangleIndex = -1;
  out.textureCoord = {};
  out.textureCoord2 = {};
  return true;
}

/// The local-space box of a world sphere, for asking a mesh's tree for triangles.
void LocalSphereBox(const ColliderEntry& e, Vector3 c, float r, btVector3& mn, btVector3& mx) {
  Quaternion inv = Quaternion::Inverse(e.rotation);
  Vector3 lc = inv * (c - e.position);
  lc = {lc.x / e.scale.x, lc.y / e.scale.y, lc.z / e.scale.z};
  // The sphere looks the same from any rotation, so only the scale changes its extent. The
  // absolute value matters under mirroring: a negative extent would swap the box's minimum and
  // maximum. Radius 1 under scale (-2,1,1) gives (0.5,1,1).
  Vector3 ext{r / std::fabs(e.scale.x), r / std::fabs(e.scale.y), r / std::fabs(e.scale.z)};
  mn = Bt(lc - ext);
  mx = Bt(lc + ext);
}

/// Sweeps against a mesh's triangles; one pass through its tree also finds a start overlap.
Sweep SweepMesh(const ColliderEntry& e, Vector3 o, Vector3 d, float r, float tMax, RaycastHit& out) {
  const MeshShapeData& m = *e.mesh;
  float best = tMax;
  bool any = false, overlap = false;
  shapes::SweepResult bestHit;
  int bestTri = -1;
  Vector3 ba, bb, bc;
  auto fn = [&](Vector3 a, Vector3 b, Vector3 c, int index) {
    // The callback has no way to stop the tree walk, so once an overlap is known the remaining
    // triangles are passed over cheaply.
    if (overlap) return;
    // The tests run in world space, since an uneven scale would turn the sphere into an ellipsoid
    // in the mesh's own space.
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
  // The tree is walked with the sphere's local box moved from start to end. The start position is
  // part of that path, so triangles overlapping the sphere there are reported too.
  m.bvh->performConvexcast(&visitor, Bt(lo), Bt(lt), Bt(-ext), Bt(ext));
  // Must come before the look at any: the tree's order is arbitrary, and a hit may have been
  // recorded before the overlapping triangle turned up.
  if (overlap) return Sweep::Overlap;
  if (!any) return Sweep::Miss;
  float u, v;
  // The weights come from world corners but suit the mesh's own uvs, because scaling, turning and
  // moving a triangle leave them unchanged.
  Barycentric(bestHit.contact, ba, bb, bc, u, v);
  out.distance = bestHit.t;
  out.point = bestHit.contact;
  out.normal = bestHit.normal;
  out.triangleIndex = bestTri;
  out.textureCoord = MeshUV(m.uv, m, bestTri, u, v);
  out.textureCoord2 = MeshUV(m.uv2, m, bestTri, u, v);
  return Sweep::Hit;
}

}  // namespace

bool PhysicsWorld::Impl::HitsTriggers(QueryTriggerInteraction q) const {
  return q == QueryTriggerInteraction::Collide ||
         (q == QueryTriggerInteraction::UseGlobal && owner->queriesHitTriggers_);
}

// Narrows the cast axis by axis to the stretch inside the box. With x from 0 to 10, grow 0, o.x =
// -20, d = (1,0,0) and tEnd = 1000, the x slab is -1 to 11, entered at 19 and left at 31, so tEnd
// becomes at most 31. An infinite tEnd becomes finite, as a unit direction moves along at least
// one axis. On false tEnd is unchanged.
bool PhysicsWorld::Impl::ClipToWorld(Vector3 o, Vector3 d, float grow, float& tEnd) {
  btVector3 mn, mx;
  broadphase.getBroadphaseAabb(mn, mx);
  double t0 = 0, t1 = tEnd;
  for (int i = 0; i < 3; ++i) {
    double lo = mn[i] - grow - 1.0, hi = mx[i] + grow + 1.0;
    // Nearly parallel to this pair of faces: dividing would blow up, and the ray is inside for its
    // whole length or not at all.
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
  // Only the end is moved. The start stays at o, so distances are still measured from the caller's
  // origin.
  tEnd = static_cast<float>(t1);
  return true;
}

template <class F>
void PhysicsWorld::Impl::VisitFound(F&& fn) {
  // Bullet's tree gives them in an order of its own shape. Newest first, whatever that shape:
  // of two colliders hit at exactly the same distance the one made last is the nearest, and
  // hits at an equal distance are listed in that order (what the tree mostly did when it grew
  // as a chain, each collider beside the one before).
  std::sort(found.begin(), found.end(),
            [](const btCollisionObject* a, const btCollisionObject* b) { return KeyOf(a) > KeyOf(b); });
  // fn must not start another query: it would add to found while this loop walks it.
  for (const btCollisionObject* o : found) fn(o);
  found.clear();
}

template <class F>
void PhysicsWorld::Impl::VisitRay(Vector3 o, Vector3 d, float tEnd, float grow, F&& fn) {
  btVector3 from = Bt(o), to = Bt(o + d * tEnd);
  RayVisitor visitor(found, from, to);
  // Growing the boxes by the sphere's radius lets a thin segment stand for the swept sphere. This
  // may let in extra objects, which the exact tests then drop.
  broadphase.rayTest(from, to, visitor, btVector3(-grow, -grow, -grow), btVector3(grow, grow, grow));
  VisitFound(fn);
}

bool PhysicsWorld::Impl::SphereOverlaps(const ColliderEntry& e, Vector3 c, float r) {
  switch (e.collider->Kind()) {
    case Collider::ShapeKind::Box:
      return (shapes::ClosestOnBox(c, e.center, e.rotation, e.halfExtents) - c).SqrMagnitude() <= r * r;
    // Squared distances save a root, and touching counts: radii 1 and 2 with centres 3 apart give
    // 9 <= 9, an overlap.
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
      // No triangle tree: a temporary sphere, never added to the world, is tested against the
      // collider's object by Bullet.
      btSphereShape sphere(r);
      btCollisionObject probe;
      probe.setCollisionShape(&sphere);
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(c)));
      struct Result : btCollisionWorld::ContactResultCallback {
        bool found = false;
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
          // Bullet can report points where the shapes are still slightly apart; only a distance of
          // 0 or less is an overlap.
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

Sweep PhysicsWorld::Impl::SweepCollider(const ColliderEntry& e, Vector3 o, Vector3 d, float r, float tMax,
                                        RaycastHit& out) {
  // Goes before the overlap test because SweepMesh finds a start overlap in the same pass; testing
  // first would walk the tree twice.
  if (e.collider->Kind() == Collider::ShapeKind::Mesh && e.mesh && e.mesh->bvh) return SweepMesh(e, o, d, r, tMax, out);
  // On Overlap the record is left unfilled, here and in SweepMesh, so a caller that wants to
  // report it must supply the values.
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

bool PhysicsWorld::RaycastNearest(Vector3 o, Vector3 d, float maxDistance, int layerMask,
                                  QueryTriggerInteraction triggers, RaycastHit* hit) {
  Impl& w = *impl_;
  // Comes before the broadphase is read, so that colliders moved since the last query are found
  // where they are now.
  w.Sync();
  if (!PrepareCast(o, d, maxDistance)) return false;
  float tEnd = maxDistance;
  if (!w.ClipToWorld(o, d, 0, tEnd)) return false;
  bool hitTriggers = w.HitsTriggers(triggers);
  float best = tEnd;
  const ColliderEntry* bestEntry = nullptr;
  RaycastHit record;
  auto fn = [&](const btCollisionObject* obj) {
    const ColliderEntry* e = Candidate(obj, layerMask, hitTriggers);
    if (!e) return;
    RaycastHit h;
    // Each hit shortens the ray for the colliders still to come. Of two at distance 5 with keys 9
    // and 4, key 9 is visited first and stays, since 5 < 5 fails.
    if (RayCollider(*e, o, d, best, h) && (!bestEntry || h.distance < best)) {
      best = h.distance;
      bestEntry = e;
      record = h;
    }
  };
  w.VisitRay(o, d, tEnd, 0, fn);
  if (!bestEntry) return false;
  // hit may be null when the caller only wants a yes or no; on a miss it is left as it was.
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
  if (!PrepareCast(o, d, maxDistance)) return;
  float tEnd = maxDistance;
  if (!w.ClipToWorld(o, d, 0, tEnd)) return;
  bool hitTriggers = w.HitsTriggers(triggers);
  auto fn = [&](const btCollisionObject* obj) {
    const ColliderEntry* e = Candidate(obj, layerMask, hitTriggers);
    if (!e) return;
    RaycastHit h;
    // Tests against the full length tEnd, not a shrinking best, so farther colliders are kept.
    // Each collider gives at most one hit, its nearest.
    if (RayCollider(*e, o, d, tEnd, h)) {
      h.collider = e->collider;
      out.push_back(h);
    }
  };
  w.VisitRay(o, d, tEnd, 0, fn);
  // The sort must be stable: hits at equal distance keep the key order in which VisitRay delivered
  // them.
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

int PhysicsWorld::RaycastInto(Vector3 o, Vector3 d, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                              std::span<RaycastHit> results) {
  if (results.empty()) return 0;
  std::vector<RaycastHit>& all = impl_->scratch;
  // The hits arrive in key order, so the nearest few are known only after all are gathered and
  // sorted. With five hits and room for three, the nearest three are copied and 3 is returned.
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
  if (!PrepareCast(o, d, maxDistance) || !std::isfinite(radius) || radius < 0) return false;
  // A radius of 0 is allowed and swept as a tiny sphere; the same raised radius is used for
  // clipping, the broadphase and the exact test.
  float r = std::max(radius, kMinScale);
  float tEnd = maxDistance;
  if (!w.ClipToWorld(o, d, r, tEnd)) return false;
  bool hitTriggers = w.HitsTriggers(triggers);
  float best = tEnd;
  const ColliderEntry* bestEntry = nullptr;
  RaycastHit record;
  auto fn = [&](const btCollisionObject* obj) {
    const ColliderEntry* e = Candidate(obj, layerMask, hitTriggers);
    if (!e) return;
    RaycastHit h;
    // Only Hit counts, so a collider the sphere already overlaps at the start is passed over and
    // one farther along can still be the nearest.
    if (w.SweepCollider(*e, o, d, r, best, h) == Sweep::Hit && (!bestEntry || h.distance < best)) {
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
  if (!PrepareCast(o, d, maxDistance) || !std::isfinite(radius) || radius < 0) return;
  float r = std::max(radius, kMinScale);
  float tEnd = maxDistance;
  if (!w.ClipToWorld(o, d, r, tEnd)) return;
  bool hitTriggers = w.HitsTriggers(triggers);
  auto fn = [&](const btCollisionObject* obj) {
    const ColliderEntry* e = Candidate(obj, layerMask, hitTriggers);
    if (!e) return;
    RaycastHit h;
    Sweep result = w.SweepCollider(*e, o, d, r, tEnd, h);
    if (result == Sweep::Miss) return;
    // Unlike SphereCastNearest, this query lists start overlaps: distance 0, a zero point and a
    // normal against the sweep. The distance puts them at the front of the sorted list.
    if (result == Sweep::Overlap) {
      h.distance = 0;
      h.point = {};
      h.normal = -d;
    }
    h.collider = e->collider;
    out.push_back(h);
  };
  w.VisitRay(o, d, tEnd, r, fn);
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

void PhysicsWorld::OverlapSphere(Vector3 c, float radius, int layerMask, QueryTriggerInteraction triggers,
                                 std::vector<Collider*>& out, bool firstOnly) {
  Impl& w = *impl_;
  w.Sync();
  out.clear();
  // The list is already emptied, so bad input yields no colliders instead of those of an earlier
  // call.
  if (!Finite(c) || !std::isfinite(radius) || radius < 0) return;
  bool hitTriggers = w.HitsTriggers(triggers);
  auto fn = [&](const btCollisionObject* obj) {
    // Objects come in key order, so the single result is the match with the highest key, not the
    // closest one.
    if (firstOnly && !out.empty()) return;
    const ColliderEntry* e = Candidate(obj, layerMask, hitTriggers);
    if (e && w.SphereOverlaps(*e, c, radius)) out.push_back(e->collider);
  };
  AabbVisitor visitor(w.found);
  // The box around the sphere reaches past it at the corners, so the objects found are only
  // candidates for SphereOverlaps.
  w.broadphase.aabbTest(Bt(c - Vector3::one() * radius), Bt(c + Vector3::one() * radius), visitor);
  w.VisitFound(fn);
}

}  // namespace tw
