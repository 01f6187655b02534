// The physics world's registry of colliders and bodies, their synchronisation with the scene,
// and the step. Shapes, queries and contacts have files of their own (PhysicsWorldImpl.h).
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/base/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/ParticleCollision.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace tw {

using detail::BodyEntry;
using detail::Bt;
using detail::ColliderEntry;
using detail::ColliderRole;
using detail::Finite;
using detail::ObjectRef;
using detail::SameRotation;
using detail::SameVector;
using detail::Tw;

namespace {

// The kind is tested first because the cast to MeshCollider is valid for that kind alone.
bool IsConcaveMesh(const ColliderEntry& e) {
  return e.collider->Kind() == Collider::ShapeKind::Mesh && !static_cast<MeshCollider*>(e.collider)->Convex();
}

/// Puts a batch of colliders in the order Bullet's tree takes them best. The tree puts a new leaf
/// beside the nearest one and never rebalances, so a level's colliders entering in road order
/// make it a chain, which every insert, query and step then walks from end to end (a long
/// level's start cost the square of its length). In bit-reversed order of their places along the
/// batch's longest axis, each half is begun before its quarters and the tree stays about
/// log2(n) deep. Bullet moves them to its tree of fixed objects two steps later in the reverse
/// order, which is as well spread.
void SpreadOrder(std::vector<ColliderEntry*>& batch) {
  const size_t n = batch.size();
  // Leaving early also keeps n - 1 below from wrapping round when the batch is empty.
  if (n < 3) return;
  std::vector<std::pair<Vector3, ColliderEntry*>> placed;
  placed.reserve(n);
  Vector3 lo = Vector3::one() * BT_LARGE_FLOAT, hi = -lo;
  for (ColliderEntry* e : batch) {
    btVector3 mn, mx;
    e->shape->getAabb(e->object.getWorldTransform(), mn, mx);
    const Vector3 c = Tw((mn + mx) * 0.5f);
    lo = Vector3::Min(lo, c);
    hi = Vector3::Max(hi, c);
    placed.emplace_back(c, e);
  }
  const Vector3 spread = hi - lo;
  const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
  // Stable, so colliders with equal places on the axis keep the order they came in, and the result
  // depends on the batch alone.
  std::stable_sort(placed.begin(), placed.end(),
                   [axis](const auto& a, const auto& b) { return a.first[axis] < b.first[axis]; });
  // Enough bits for the highest index. With n = 5 that is 3 bits, and i = 0..7 reversed gives 0,
  // 4, 2, 6, 1, 5, 3, 7. Codes of 5 and up have no collider and are passed over, which leaves 0,
  // 4, 2, 1, 3. Reversal visits each code once, so k ends at exactly n.
  const int bits = std::bit_width(n - 1);
  size_t k = 0;
  for (size_t i = 0; i < (size_t{1} << bits); ++i) {
    size_t r = 0;
    for (int b = 0; b < bits; ++b)
      if (i & (size_t{1} << b)) r |= size_t{1} << (bits - 1 - b);
    if (r < n) batch[k++] = placed[r].second;
  }
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld* o) : owner(o) {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Standing colliders are moved by us when their objects move; Bullet need not touch them.
  world.setForceUpdateAllAabbs(false);
}

// Climbs from the collider's own object towards the root, so the nearest body wins over one
// further up. Each level scans the whole body list, which is why SyncCollider calls this only
// after finding something changed.
BodyEntry* PhysicsWorld::Impl::FindBody(const ColliderEntry& e) const {
  if (bodies.empty()) return nullptr;
  for (Transform* t = e.collider->transform(); t; t = t->Parent()) {
    GameObject* g = t->gameObject();
    for (const auto& b : bodies)
      if (b->body->gameObject() == g) return b.get();
  }
  return nullptr;
}

void PhysicsWorld::Impl::EnterBroadphase() {
  std::erase_if(entering, [](const ColliderEntry* e) { return !e->entering; });
  SpreadOrder(entering);
  for (ColliderEntry* e : entering) {
    e->entering = false;
    // Group 1 with mask -1 rules nothing out, so which pairs may meet is left to the filter
    // callback.
    world.addCollisionObject(&e->object, 1, -1);
    // Bullet refreshes the bounds of active objects at each step. Asleep, and with the forced
    // update switched off in the constructor, a standing collider costs the step no such work.
    e->object.forceActivationState(ISLAND_SLEEPING);
  }
  entering.clear();
}

// inBroadphase is already true while a collider merely waits in the entering list, so the two
// cases must be told apart: Bullet may only be asked to remove an object it was given.
void PhysicsWorld::Impl::LeaveBroadphase(ColliderEntry& e) {
  if (!e.inBroadphase) return;
  if (e.entering)
    e.entering = false;  // not in yet: EnterBroadphase passes it by
  else
    world.removeCollisionObject(&e.object);
  e.inBroadphase = false;
}

// Both bodies are marked when a part changes hands: the old one has to lose the child shape and
// the new one has to gain it. The old body must be marked before e.body is overwritten.
void PhysicsWorld::Impl::SetRole(ColliderEntry& e, BodyEntry* body, ColliderRole role) {
  if (body == e.body && role == e.role) return;
  if (e.body && e.role == ColliderRole::Part) e.body->partsDirty = true;
  e.body = body;
  e.role = role;
  if (body && role == ColliderRole::Part) body->partsDirty = true;
  e.shapeDirty = true;  // back into the broadphase, so its pairs are judged again
}

// Uses the pose last taken over by SyncBodyPose or the step, not the live transform, so child
// shapes are measured from the same pose that Bullet holds for the body.
btTransform PhysicsWorld::Impl::BodyPose(const BodyEntry& b) const {
  return btTransform(Bt(b.lastRotation), Bt(b.lastPosition));
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyEntry& b) {
  Rigidbody* rb = b.body;
  btRigidBody& r = *b.rigid;
  bool kinematic = rb->IsKinematic();
  // Remembers which mode the settings were made for. BodyChanged compares against it to notice a
  // switch, and the pair filter reads it to tell moving bodies from kinematic ones.
  b.kinematicInWorld = kinematic;
  // Both flags are cleared first because setMassProps marks a body of zero mass as static by
  // itself, so a kinematic body carries both and must shed both when it turns dynamic.
  int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) {
    r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    r.setMassProps(0, btVector3(0, 0, 0));
  } else {
    r.setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    float m = rb->Mass();
    if (b.compound && b.compound->getNumChildShapes() > 0)
      b.compound->calculateLocalInertia(m, inertia);
    else
      inertia = btVector3(1, 1, 1) * (0.1f * m);  // a ball of radius 0.5
    r.setMassProps(m, inertia);
  }
  r.updateInertiaTensor();
  r.setDamping(0, 0);  // drag is applied by the step itself, as the engine defines it
  // Has to follow setMassProps, since Bullet turns the acceleration into a force with the mass the
  // body has at that moment. The flag stops addRigidBody and the world's setGravity from giving
  // world gravity back to a body that opted out.
  if (rb->UseGravity() && !kinematic) {
    r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(world.getGravity());
  } else {
    r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(btVector3(0, 0, 0));
  }
  r.forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyEntry& b) {
  if (!b.inWorld) return;
  world.removeRigidBody(b.rigid.get());
  b.inWorld = false;
}

void PhysicsWorld::Impl::AddToWorld(BodyEntry& b) {
  if (b.inWorld) return;
  ApplyBodySettings(b);
  world.addRigidBody(b.rigid.get(), 1, -1);
  b.rigid->forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
}

// Builds a fresh compound from the body's current parts. `without` names a collider that is being
// removed but is still in the list, so that its shape is left out.
void PhysicsWorld::Impl::RebuildCompound(BodyEntry& b, const ColliderEntry* without) {
  b.partsDirty = false;
  b.partPosesDirty = false;
  // Out of the world while the shape is swapped, because Bullet's bounds and cached contacts
  // belong to the old children and their indices. AddToWorld at the end also recomputes the
  // inertia from the new ones.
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
    // Child poses are relative to the body: with an unrotated body at x = 10 and a collider at x =
    // 12, the child sits at x = 2.
    compound->addChildShape(inv * e.object.getWorldTransform(), e.shape.get());
    // Parts stay parallel to the compound's children. UpdatePartPoses and the contact code use a
    // child index to look up the collider here.
    parts.push_back(&e);
    // The compound holds plain pointers, so this shared copy keeps each shape alive for as long as
    // the compound uses it.
    shapes.push_back(e.shape);
  }
  // The body is pointed at the new compound before the next line destroys the old one.
  b.rigid->setCollisionShape(compound.get());
  b.compound = std::move(compound);
  b.parts = std::move(parts);
  b.partShapes = std::move(shapes);
  AddToWorld(b);
}

void PhysicsWorld::Impl::UpdatePartPoses(BodyEntry& b) {
  b.partPosesDirty = false;
  if (!b.compound) return;
  btTransform inv = BodyPose(b).inverse();
  int n = b.compound->getNumChildShapes();
  for (int i = 0; i < n; ++i) {
    ColliderEntry* e = b.parts[static_cast<size_t>(i)];
    if (!e) continue;
    // The last argument asks for the compound's own bounds to be recomputed, which is put off
    // until the last child instead of being repeated for each.
    b.compound->updateChildTransform(i, inv * e->object.getWorldTransform(), i == n - 1);
  }
  if (b.inWorld) world.updateSingleAabb(b.rigid.get());
}

void PhysicsWorld::Impl::SyncBodyPose(BodyEntry& b) {
  Transform* t = b.body->transform();
  Vector3 p = t->Position();
  Quaternion q = t->Rotation();
  // The step stores the pose it wrote to the transform, so its own write-back does not look like a
  // move here.
  if (b.havePose && SameVector(p, b.lastPosition) && SameRotation(q, b.lastRotation)) return;
  // One sum tests all four components: a NaN or an infinity in any of them leaves the sum
  // non-finite.
  if (!Finite(p) || !std::isfinite(q.x + q.y + q.z + q.w)) return;  // keeps its last good pose
  btTransform pose(Bt(q), Bt(p));
  b.rigid->setWorldTransform(pose);
  // A kinematic body keeps its previous interpolation pose, because Bullet derives its velocity
  // from the gap between the two. Moved by 0.1 before a step of 0.02, it counts as moving at 5 and
  // pushes others accordingly. On the first pose there is no earlier one to measure from.
  if (!b.body->IsKinematic() || !b.havePose) b.rigid->setInterpolationWorldTransform(pose);
  b.lastPosition = p;
  b.lastRotation = q;
  b.havePose = true;
  b.partPosesDirty = true;
  if (b.inWorld) world.updateSingleAabb(b.rigid.get());
}

// `attach` is set when bodies came, went or changed mode. A collider that has not moved may then
// belong to another body, so the early return must not apply.
void PhysicsWorld::Impl::SyncCollider(ColliderEntry& e, bool attach) {
  const Matrix4x4& m = e.transform->LocalToWorldMatrix();
  // Bit for bit on purpose: any change of the matrix counts as a move.
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
  bool moved = !e.havePose || std::memcmp(m.m, e.lastMatrix.m, sizeof m.m) != 0;
  if (!moved && !e.shapeDirty && !e.meshDirty && !attach) return;
  BodyEntry* body = FindBody(e);
  ColliderRole role =
      e.collider->IsTrigger() ? ColliderRole::Trigger : (body ? ColliderRole::Part : ColliderRole::Static);
  // Comes before UpdateGeometry, because a change of body or role sets shapeDirty.
  SetRole(e, body, role);
  if (e.meshDirty && e.collider->Kind() == Collider::ShapeKind::Mesh && BuildMesh(e)) e.shapeDirty = true;
  e.meshDirty = false;
  UpdateGeometry(e);
  e.lastMatrix = m;
  e.havePose = true;
}

void PhysicsWorld::Impl::Sync() {
  uint64_t changes = Transform::ChangeCount();
  if (changes == syncedChangeCount && !dirty) return;
  const bool full = dirty;
  // Cleared before the work, so a mark made while it runs still leads to another full pass.
  dirty = false;
  syncedChangeCount = changes;
  bool attach = attachEpoch != syncedAttachEpoch;
  syncedAttachEpoch = attachEpoch;
  // Body poses go first, since the compounds further down are laid out relative to them.
  for (auto& b : bodies) SyncBodyPose(*b);
  if (full || attach) {
    for (auto& up : colliders) SyncCollider(*up, attach);
    // Transforms of other engines' worlds stay listed for them.
    Transform::TakeMoved([this](Transform* t) { return !byTransform.count(t); });
  } else {
    // The moved colliders are gathered first and synced after TakeMoved has returned, so no
    // collider work runs inside its walk. One transform may carry several colliders, and a
    // transform with none here stays listed.
    movedScratch.clear();
    Transform::TakeMoved([this](Transform* t) {
      auto range = byTransform.equal_range(t);
      if (range.first == range.second) return true;
      for (auto it = range.first; it != range.second; ++it) movedScratch.push_back(it->second);
      return false;
    });
    for (ColliderEntry* e : movedScratch) SyncCollider(*e, false);
  }
  EnterBroadphase();
  // A rebuild reads the current poses anyway, so it makes a separate pose update needless.
  for (auto& b : bodies) {
    if (b->partsDirty)
      RebuildCompound(*b);
    else if (b->partPosesDirty)
      UpdatePartPoses(*b);
  }
  // Changes counted during the sync itself are taken as seen, so that the next call can return
  // early.
  syncedChangeCount = Transform::ChangeCount();
}

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& /*engine*/) : impl_(std::make_unique<Impl>(this)) {
  // Particles meet colliders once there is a world to meet.
  ParticleCollisions::Install();
}

// Objects leave Bullet's world before the entries that own them are destroyed, and the components'
// links are cleared so that none points at a dead entry.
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
  // The bodies carry gravity settings of their own, so each one in the world has them applied
  // again below.
  impl_->world.setGravity(Bt(g));
  for (auto& b : impl_->bodies)
    if (b->inWorld) impl_->ApplyBodySettings(*b);
}

void PhysicsWorld::Sync() { impl_->Sync(); }

int PhysicsWorld::ColliderCount() const { return static_cast<int>(impl_->colliders.size()); }

int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }

// The root counts as depth 1 and empty trees give 0. An explicit stack replaces recursion, so a
// tree that has grown into a long chain cannot exhaust the call stack.
int PhysicsWorld::BroadphaseDepth() const {
  int deepest = 0;
  std::vector<std::pair<const btDbvtNode*, int>> open;
  for (const btDbvt& tree : impl_->broadphase.m_sets) {
    if (tree.m_root) open.emplace_back(tree.m_root, 1);
    while (!open.empty()) {
      const auto [node, depth] = open.back();
      open.pop_back();
      deepest = std::max(deepest, depth);
      // A leaf keeps its data pointer in the same storage as childs, so only internal nodes may be
      // descended into.
      if (node->isinternal())
        for (const btDbvtNode* child : node->childs) open.emplace_back(child, depth + 1);
    }
  }
  return deepest;
}

// Only registers the collider; its body and role are settled by the next Sync. Adding one that
// already has an entry does nothing.
void PhysicsWorld::AddCollider(Collider* c) {
  Impl& w = *impl_;
  if (Impl::EntryOf(c)) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = c;
  e->transform = c->transform();
  e->world = this;
  e->index = w.colliders.size();
  e->key = c->InstanceId();
  // Cast to the base before it becomes a void pointer, because the contact code reads it back as
  // an ObjectRef.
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
  // Done while the entry and its shape still exist, so the body's compound never refers to a
  // removed part.
  if (e->body && e->role == ColliderRole::Part) w.RebuildCompound(*e->body, e);
  w.ForgetPairs(c);
  *c->entry_ = nullptr;
  // Several colliders can share a transform, so only the pair with this entry goes. The loop must
  // stop there, as erasing invalidates the iterator.
  for (auto [it, end] = w.byTransform.equal_range(e->transform); it != end; ++it)
    if (it->second == e) {
      w.byTransform.erase(it);
      break;
    }
  const_cast<Transform*>(e->transform)->Watch(false);
  // The last entry fills the gap, which avoids shifting the rest: removing index 1 of 4 moves
  // entry 3 to index 1, and its stored index has to follow.
  size_t i = e->index;
  if (i + 1 != w.colliders.size()) {
    std::swap(w.colliders[i], w.colliders.back());
    w.colliders[i]->index = i;
  }
  w.colliders.pop_back();
  w.Mark();
}

// Clearing havePose makes SyncCollider treat the collider as moved even though its matrix is
// unchanged.
void PhysicsWorld::ColliderChanged(Collider* c, bool meshGiven) {
  Impl& w = *impl_;
  ColliderEntry* e = Impl::EntryOf(c);
  if (!e) return;
  if (meshGiven) {
    // The mesh is read now, as it is when handed over.
    if (w.BuildMesh(*e))
      e->shapeDirty = true;
    else
      e->havePose = false;  // same shape, moved triangles: new bounds
  } else {
    e->shapeDirty = true;
  }
  w.Mark();
}

// Syncs first, so the bounds follow moves made since the last step. A collider outside the
// broadphase gives default bounds.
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
  // There is no motion state: poses are passed by hand in SyncBodyPose and PhysicsStep.
  btRigidBody::btRigidBodyConstructionInfo info(rb->Mass(), nullptr, b->compound.get());
  b->rigid = std::make_unique<btRigidBody>(info);
  b->key = rb->InstanceId();
  b->rigid->setUserPointer(static_cast<ObjectRef*>(b.get()));
  b->lastPosition = rb->transform()->Position();
  b->lastRotation = rb->transform()->Rotation();
  b->havePose = true;
  btTransform pose = w.BodyPose(*b);
  b->rigid->setWorldTransform(pose);
  b->rigid->setInterpolationWorldTransform(pose);
  // Velocities held by the component while it had no entry are handed to Bullet here; RemoveBody
  // copies them back.
  if (!rb->IsKinematic()) {
    b->rigid->setLinearVelocity(Bt(rb->velocity_));
    b->rigid->setAngularVelocity(Bt(rb->angularVelocity_));
  }
  *rb->entry_ = b.get();
  w.AddToWorld(*b);
  // The body enters with an empty compound, and the next Sync fills it once the raised attachEpoch
  // has made the colliders look for their body again.
  b->partsDirty = true;
  w.bodies.push_back(std::move(b));
  ++w.attachEpoch;
  w.Mark();
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  Impl& w = *impl_;
  BodyEntry* b = Impl::EntryOf(rb);
  if (!b) return;
  // Saved before the Bullet body is destroyed, because BodyVelocity falls back to these fields
  // when there is no entry.
  rb->velocity_ = Tw(b->rigid->getLinearVelocity());
  rb->angularVelocity_ = Tw(b->rigid->getAngularVelocity());
  *rb->pendingForce_ = {};
  w.RemoveFromWorld(*b);
  // The body's compound dies with it, so the roles are reset directly without marking parts dirty.
  // The next Sync may still find another body further up and settles triggers again.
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
  if (angular)
    b->rigid->setAngularVelocity(Bt(v));
  else
    b->rigid->setLinearVelocity(Bt(v));
}

// dv is added to the velocity as it is, without dividing by mass: a body moving at 3 and given 1
// moves at 4, whatever its mass.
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
  // Written as a negation so that NaN is refused along with zero and negative steps. The sync
  // above has happened by then in any case.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  for (auto& bp : w.bodies) {
    BodyEntry& b = *bp;
    Rigidbody* rb = b.body;
    if (!b.inWorld || rb->IsKinematic()) {
      *rb->pendingForce_ = {};
      continue;
    }
    btRigidBody& r = *b.rigid;
    // With a drag of 2 and a step of 0.02 the factor is 0.96. With a drag of 100 it would be -1
    // and reverse the motion, so it is held at 0.
    r.setLinearVelocity(r.getLinearVelocity() * std::max(0.0f, 1.0f - rb->Drag() * dt));
    r.setAngularVelocity(r.getAngularVelocity() * std::max(0.0f, 1.0f - rb->AngularDrag() * dt));
    // Taken before the solver changes it, so the relative velocity reported with a contact is that
    // of the approach, not what is left after the collision.
    b.stepVelocity = Tw(r.getLinearVelocity());
    Vector3 f = *rb->pendingForce_;
    *rb->pendingForce_ = {};
    if (f.SqrMagnitude() > 0) r.applyCentralForce(Bt(f));
  }
  // Zero substeps makes Bullet advance once by the whole of dt instead of cutting it into fixed
  // steps of its own.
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
    // Read back from the transform, since going through a parent can round the values. Bullet and
    // the last pose then agree with it exactly, and the next sync sees no move.
    b.lastPosition = t->Position();
    b.lastRotation = t->Rotation();
    b.rigid->setWorldTransform(btTransform(Bt(b.lastRotation), Bt(b.lastPosition)));
  }
  // Comes last, so callbacks see the new poses and may add or remove bodies without disturbing the
  // loops above.
  w.Contacts();
}

}  // namespace tw
