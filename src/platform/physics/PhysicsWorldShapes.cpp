// Shapes of the physics world's colliders, and the triangle trees of mesh colliders: copied
// from their meshes, kept for a collider of the same triangles, refitted where they moved.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace tw {

using detail::Bt;
using detail::ColliderEntry;
using detail::ColliderRole;
using detail::Finite;
using detail::kMinScale;
using detail::MeshShapeData;
using detail::RefitMeshShape;
using detail::SameRotation;
using detail::SameVector;

namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

/// The box of the corners of the triangles (three indices each, every vertex a number), in one
/// pass.
template <typename Index>
void CornersBox(const std::vector<Vector3>& verts, const std::vector<Index>& tris, btVector3& lo, btVector3& hi) {
  // The box starts inverted, so the first corner sets both of its ends; with no triangles it stays
  // inverted. Vertices that no triangle uses do not widen it.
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

// Keeps the sign, so a mirrored axis stays mirrored, and keeps a flattened axis off zero: a scale
// of 0 becomes kMinScale.
float ClampScale(float s) {
  if (!std::isfinite(s)) return 1.0f;
  if (std::fabs(s) >= kMinScale) return s;
  return s < 0 ? -kMinScale : kMinScale;
}

}  // namespace

// Looks for a kept tree built from exactly these triangles, so that a collider made again skips
// the build. The buffers are compared bit for bit, sizes first because memcmp reads d's length
// from both sides. The vertices and indices of d must be filled before the call. Returns null when
// nothing matches.
std::shared_ptr<btOptimizedBvh> PhysicsWorld::Impl::TakeBuiltTree(const MeshShapeData& d) {
  for (size_t i = 0; i < builtTrees.size(); ++i) {
    BuiltTree& b = builtTrees[i];
    if (b.vertices.size() != d.vertices.size() || b.indices.size() != d.indices.size() ||
        std::memcmp(b.indices.data(), d.indices.data(), d.indices.size() * sizeof(int)) != 0 ||
        std::memcmp(b.vertices.data(), d.vertices.data(), d.vertices.size() * sizeof(btScalar)) != 0)
      continue;
    // Lent to one collider at a time: a second one of the same triangles gets a copy.
    auto tree = b.tree.use_count() == 1 ? b.tree : std::make_shared<btOptimizedBvh>(*b.tree);
    // Moves the match to the front and shifts those before it back by one: A B C D with i = 2
    // becomes C A B D. From here on `b` names another entry, which is why the tree is taken first.
    std::rotate(builtTrees.begin(), builtTrees.begin() + static_cast<std::ptrdiff_t>(i),
                builtTrees.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return tree;
  }
  return nullptr;
}

// Copies the triangles but shares the tree itself, so that its use count tells TakeBuiltTree
// whether a collider still holds it.
void PhysicsWorld::Impl::KeepBuiltTree(const MeshShapeData& d) {
  if (d.indices.size() / 3 < kSmallestKeptTriangles || !d.tree) return;
  BuiltTree b;
  b.vertices = d.vertices;
  b.indices = d.indices;
  b.tree = d.tree;
  // The last entry is the one taken or added longest ago. A collider still using its tree keeps it
  // alive through its own pointer.
  if (builtTrees.size() >= kBuiltTreesKept) builtTrees.pop_back();
  builtTrees.insert(builtTrees.begin(), std::move(b));
}

// Has to run before a tree is refitted in place, or the kept entry would pair its old vertices
// with boxes of the moved ones. The entry gets the copy, not the collider, because the collider's
// shape holds a plain pointer to the present tree. A use count of one means nobody shares it, so
// further refits make no copy.
void PhysicsWorld::Impl::ParkBuiltTree(const MeshShapeData& d) {
  if (!d.tree || d.tree.use_count() == 1) return;
  for (BuiltTree& b : builtTrees)
    if (b.tree == d.tree) b.tree = std::make_shared<btOptimizedBvh>(*d.tree);
}

// Brings e.mesh up to date with the collider's mesh. Returns false only when the existing data was
// refitted in place, so shapes pointing into it stay good; true means e.mesh was replaced or
// cleared and the shape has to be made from it again. A mesh that is turned down clears e.mesh,
// which UpdateGeometry turns into no shape.
bool PhysicsWorld::Impl::BuildMesh(ColliderEntry& e) {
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
  // Drops an incomplete last triangle: 8 indices become 6.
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
    // The new positions go into the existing buffer without resizing it, because Bullet's triangle
    // array reads it through a plain pointer.
    MeshShapeData& d = *e.mesh;
    for (size_t i = 0; i < verts.size(); ++i) {
      d.vertices[i * 3] = verts[i].x;
      d.vertices[i * 3 + 1] = verts[i].y;
      d.vertices[i * 3 + 2] = verts[i].z;
    }
    // A UV set is kept only with one coordinate per vertex, so the triangles' vertex indices fit
    // it as they stand.
    if (uv.size() == verts.size())
      d.uv = uv;
    else
      d.uv.clear();
    if (uv2.size() == verts.size())
      d.uv2 = uv2;
    else
      d.uv2.clear();
    btVector3 mn, mx;
    CornersBox(verts, tris, mn, mx);
    ParkBuiltTree(d);
    d.bvh->RefitWhole(mn, mx);
    // Room for later moves: ColliderMoved refits a region alone only while it lies within these
    // limits.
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
    // The hull takes every vertex, whether or not a triangle uses it.
    d->hull = std::make_unique<btConvexHullShape>(d->vertices.data(), static_cast<int>(verts.size()),
                                                  static_cast<int>(3 * sizeof(btScalar)));
    d->hull->setMargin(0.0f);  // queries meet the hull itself, not a rounded skin
    d->hull->optimizeConvexHull();
  } else {
    // Both buffers must have their final size by now, because the array made next keeps plain
    // pointers to them.
    d->indices.assign(tris.begin(), tris.end());
    d->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(tris.size() / 3), d->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(verts.size()), d->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    // The shape's box from the triangles' corners, in one pass (Bullet's own way searches
    // every triangle six times).
    btVector3 lo, hi;
    CornersBox(verts, tris, lo, hi);
    // Set before the shape is made, because Bullet's mesh shape looks for a ready box in its
    // constructor.
    d->array->setPremadeAabb(lo, hi);
    d->tree = TakeBuiltTree(*d);
    const bool fresh = !d->tree;
    if (fresh) d->tree = detail::BuildTriangleTree(d->vertices, d->indices, lo, hi);
    // Made without building a tree. The shape does not own the one set next; d->tree keeps it
    // alive.
    d->bvh = std::make_unique<RefitMeshShape>(d->array.get(), true, false);
    d->bvh->setOptimizedBvh(d->tree.get());
    // A tree that came from the list still has its entry there, so only a new one is added.
    if (fresh) KeepBuiltTree(*d);
    btVector3 mn, mx;
    d->bvh->getAabb(btTransform::getIdentity(), mn, mx);
    d->quantMin = mn - btVector3(0.9f, 0.9f, 0.9f);
    d->quantMax = mx + btVector3(0.9f, 0.9f, 0.9f);
  }
  // A shape made from the previous data shares ownership of it, so that data lives on until the
  // shape is replaced.
  e.mesh = std::move(d);
  return true;
}

// Works out the collider's world size and placement, makes a new Bullet shape only where the size
// differs from the stored one, then poses the object and queues it for the broadphase or updates
// its box there. For a mesh collider e.mesh is only read here, so BuildMesh has to come first.
void PhysicsWorld::Impl::UpdateGeometry(ColliderEntry& e) {
  Collider* c = e.collider;
  Transform* t = c->transform();
  Vector3 s = t->LossyScale();
  Vector3 position = t->Position();
  Quaternion rotation = t->Rotation();
  // One test covers the quaternion: a sum with a NaN or an infinity in it is never finite.
  if (!Finite(position) || !Finite(s) || !std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w)) {
    // Logged once until a good placement clears the flag. The stored placement and shapeDirty are
    // left alone on this path, so a pending rebuild still happens later.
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
  // Compared before e.scale is overwritten below, and after clamping, because the clamped scale is
  // what gets stored.
  bool scaleChanged = !SameVector(s, e.scale);
  e.position = position;
  e.rotation = rotation;
  e.scale = s;
  bool rebuild = e.shapeDirty || !e.shape;
  btTransform objectPose;
  switch (c->Kind()) {
    case Collider::ShapeKind::Box: {
      auto* box = static_cast<BoxCollider*>(c);
      // Negative sizes and scales count by their magnitude: size (2, 1, 0) at scale (1, -3, 1)
      // gives halves of 1, 1.5 and, for the flat side, kMinScale.
      Vector3 half = Vector3::Scale(Abs(box->Size()), as) * 0.5f;
      half = {Clamp(half.x, kMinScale), Clamp(half.y, kMinScale), Clamp(half.z, kMinScale)};
      rebuild = rebuild || !SameVector(half, e.halfExtents);
      e.halfExtents = half;
      e.center = t->TransformPoint(box->Center());
      if (rebuild) {
        auto shape = std::make_shared<btBoxShape>(Bt(half));
        // The margin stays at a fifth of the thinnest half or less, so it cannot fill a thin box:
        // a half of 0.1 gives 0.02, a half of 1 gives 0.04.
        shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        e.shape = shape;
      }
      objectPose = btTransform(Bt(e.rotation), Bt(e.center));
      break;
    }
    case Collider::ShapeKind::Sphere: {
      auto* sphere = static_cast<SphereCollider*>(c);
      // The largest axis decides, so the shape stays a sphere: radius 0.5 at scale (1, 2, 3) gives
      // 1.5.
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
      // The two axes across the capsule scale its radius, the larger one winning; its own axis
      // scales only the height.
      float other = std::max(as[(axis + 1) % 3], as[(axis + 2) % 3]);
      float r = Clamp(std::fabs(cap->Radius()) * other, kMinScale);
      // The height includes the round ends and never falls below them. Height 2 with radius 0.5
      // leaves seg = 0.5; height 1 with radius 1 leaves 0, a sphere. Bullet's height excludes the
      // ends, hence 2 * seg below.
      float halfHeight = std::max(std::fabs(cap->Height()) * as[axis] * 0.5f, r);
      float seg = halfHeight - r;
      // Not real half extents: radius, segment and axis are packed together so that one comparison
      // also notices a changed direction.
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
        if (axis == 0)
          e.shape = std::make_shared<btCapsuleShapeX>(r, 2 * seg);
        else if (axis == 1)
          e.shape = std::make_shared<btCapsuleShape>(r, 2 * seg);
        else
          e.shape = std::make_shared<btCapsuleShapeZ>(r, 2 * seg);
      }
      objectPose = btTransform(Bt(e.rotation), Bt(e.center));
      break;
    }
    case Collider::ShapeKind::Mesh: {
      e.center = e.position;
      // An odd number of mirrored axes reverses the winding of the triangles; two mirrored axes
      // cancel out.
      e.flipped = s.x * s.y * s.z < 0;
      e.plain = SameVector(s, Vector3::one()) && SameRotation(e.rotation, Quaternion::identity());
      rebuild = rebuild || scaleChanged;
      if (rebuild) {
        if (!e.mesh) {
          // Without a shape the collider leaves the broadphase below and the method returns before
          // posing it.
          e.shape.reset();
        } else if (e.mesh->hull) {
          e.mesh->hull->setLocalScaling(Bt(s));
          // Points at the hull but shares ownership of the whole MeshShapeData, so the buffers
          // last as long as the shape. The unscaled triangle mesh below does the same.
          e.shape = std::shared_ptr<btCollisionShape>(e.mesh, e.mesh->hull.get());
        } else if (SameVector(s, Vector3::one())) {
          e.shape = std::shared_ptr<btCollisionShape>(e.mesh, e.mesh->bvh.get());
        } else {
          auto scaled = std::make_shared<btScaledBvhTriangleMeshShape>(e.mesh->bvh.get(), Bt(s));
          // The wrapper must not outlive the tree it reads.
          auto keep = e.mesh;
          // The deleter does nothing when called; it is there to hold the two captured pointers
          // until the last user of the shape is gone.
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
    // The object is given its shape only in the branch for colliders outside the broadphase, so
    // one with a new shape has to leave first.
    LeaveBroadphase(e);
    if (e.body && e.role == ColliderRole::Part) e.body->partsDirty = true;
  }
  if (!e.shape) return;
  e.object.setWorldTransform(objectPose);
  if (!e.inBroadphase) {
    e.object.setCollisionShape(e.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Colliders of other roles are still found by overlap tests, but Bullet does not push anything
    // away from them.
    if (e.role != ColliderRole::Static) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object.setCollisionFlags(flags);
    e.inBroadphase = true;
    e.entering = true;
    // Only queued here, by address: the entry must stay where it is while it is in the list.
    entering.push_back(&e);
    if (e.body && e.role == ColliderRole::Part) e.body->partsDirty = true;
  } else if (!e.entering) {
    // Skipped while the entry is still queued, because Bullet needs the object's broadphase proxy
    // for this call.
    world.updateSingleAabb(&e.object);
  }
  if (e.body && e.role == ColliderRole::Part) e.body->partPosesDirty = true;
}

// Refits every node and sets the quantisation anew from the given box, so the bounds may shrink as
// well as grow. The box has to hold all the triangles.
void detail::RefitMeshShape::RefitWhole(const btVector3& lo, const btVector3& hi) {
  btOptimizedBvh* tree = getOptimizedBvh();
  if (!tree) return;
  tree->refit(m_meshInterface, lo, hi);
  const btVector3 margin(getMargin(), getMargin(), getMargin());
  m_localAabbMin = lo - margin;
  m_localAabbMax = hi + margin;
}

// Bullet's partial refit updates the subtrees that the region touches but not the nodes above
// them. Those are recomputed here, or queries would be turned away by old boxes near the root.
void detail::RefitMeshShape::RefitRegion(const btVector3& mn, const btVector3& mx) {
  btOptimizedBvh* tree = getOptimizedBvh();
  if (!tree || !tree->isQuantized()) {
    refitTree(mn, mx);
    return;
  }
  tree->refitPartial(getMeshInterface(), mn, mx);
  QuantizedNodeArray& nodes = tree->getQuantizedNodeArray();
  // Found once and kept, because a refit changes the boxes of the nodes and not their order or
  // number.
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
    // The left child follows its parent directly and the right one comes after the whole left
    // subtree, whose node count is the escape index. For parent 4, a leaf at 5 puts the right
    // child at 6; an inner node at 5 with escape index 7 puts it at 12.
    const int right = nodes[left].isLeafNode() ? left + 1 : left + nodes[left].getEscapeIndex();
    for (int k = 0; k < 3; ++k) {
      node.m_quantizedAabbMin[k] = std::min(nodes[left].m_quantizedAabbMin[k], nodes[right].m_quantizedAabbMin[k]);
      node.m_quantizedAabbMax[k] = std::max(nodes[left].m_quantizedAabbMax[k], nodes[right].m_quantizedAabbMax[k]);
    }
  }
  // The region says nothing about the triangles outside it, so the bounds can only be widened from
  // it.
  m_localAabbMin.setMin(mn);
  m_localAabbMax.setMax(mx);
}

// The quick path for a mesh whose vertices moved while its triangles stayed: copies the given
// range, then refits the tree in part or as a whole. `moved` has to touch the present boxes of the
// changed subtrees as well as hold the new positions, since the partial refit picks subtrees by
// the boxes they have now.
void PhysicsWorld::ColliderMoved(Collider* c, const Bounds& moved, IndexRange vertices) {
  Impl& w = *impl_;
  ColliderEntry* e = Impl::EntryOf(c);
  if (!e) return;
  auto* mc = c->Kind() == Collider::ShapeKind::Mesh ? static_cast<MeshCollider*>(c) : nullptr;
  const MeshPtr mesh = mc ? mc->SharedMesh() : nullptr;
  // Whatever cannot be refitted goes the ordinary way of a changed collider: another kind, no
  // mesh, a convex hull, a rebuild already due, no tree yet or another vertex count.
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
  w.ParkBuiltTree(d);
  const btVector3 mn = Bt(moved.Min()), mx = Bt(moved.Max());
  // A mesh that spanned 0 to 10 on an axis at its last whole refit takes regions from -0.9 to 10.9
  // there; one corner beyond that on one axis is enough for the whole refit.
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

}  // namespace tw
