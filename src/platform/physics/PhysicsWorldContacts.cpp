// Contacts of the physics world: which pairs of objects Bullet may bring together, and the
// enter, stay and exit callbacks of the pairs that touch after a step.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/GameObject.h"

namespace tw {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::ColliderRole;
using detail::ObjectRef;
using detail::TouchPoint;
using detail::Tw;

namespace {

// Points of a manifold at most this far apart count as touching.
constexpr float kTouchDistance = 0.005f;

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
  if (sa.body && sa.body == sb.body) return false;          // one body's own parts
  if (sa.trigger || sb.trigger) return sa.body || sb.body;  // a trigger needs a body on one side
  return sa.dynamicBody || sb.dynamicBody;                  // a contact needs a moving body
}

ColliderEntry* Resolve(const btCollisionObject* o, int index) {
  auto* r = static_cast<const ObjectRef*>(o->getUserPointer());
  if (!r) return nullptr;
  if (r->kind == ObjectRef::kCollider) return const_cast<ColliderEntry*>(static_cast<const ColliderEntry*>(r));
  auto* b = static_cast<const BodyEntry*>(r);
  if (index >= 0 && static_cast<size_t>(index) < b->parts.size()) return b->parts[static_cast<size_t>(index)];
  if (b->parts.size() == 1) return b->parts[0];
  return nullptr;
}

}  // namespace

bool detail::Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  return PairAllowed(a, b);
}

bool detail::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return PairAllowed(static_cast<btCollisionObject*>(p0->m_clientObject),
                     static_cast<btCollisionObject*>(p1->m_clientObject));
}

bool PhysicsWorld::Impl::Touching(const PairKey& key) const {
  auto it = std::lower_bound(touching.begin(), touching.end(), key,
                             [](const auto& e, const PairKey& k) { return e.first < k; });
  return it != touching.end() && it->first == key;
}

Vector3 PhysicsWorld::Impl::StepVelocity(const Collider* c) {
  ColliderEntry* e = EntryOf(c);
  return e && e->body ? e->body->stepVelocity : Vector3{};
}

void PhysicsWorld::Impl::DeliverTo(GameObject* go, Phase phase, bool trigger, Collider* other, const Collision& col) {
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
      if (phase == Phase::Enter)
        c->OnTriggerEnter(other);
      else if (phase == Phase::Stay)
        c->OnTriggerStay(other);
      else
        c->OnTriggerExit(other);
    } else {
      if (phase == Phase::Enter)
        c->OnCollisionEnter(col);
      else if (phase == Phase::Stay)
        c->OnCollisionStay(col);
      else
        c->OnCollisionExit(col);
    }
    if (!EntryOf(other)) break;  // the other collider left the world meanwhile
  }
  list.clear();
  if (deliverList.capacity() < list.capacity()) deliverList.swap(list);
}

void PhysicsWorld::Impl::DeliverSide(const ContactEvent& ev, Collider* self, Collider* other, bool selfIsA) {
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

void PhysicsWorld::Impl::Contacts() {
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
  parted.clear();
  for (const auto& entry : touching) {
    auto it = std::lower_bound(touchingNow.begin(), touchingNow.end(), entry.first,
                               [](const auto& e, const PairKey& k) { return e.first < k; });
    if (it == touchingNow.end() || !(it->first == entry.first)) parted.push_back(entry);
  }
  // The pairs that parted in the order of their colliders' ids, not of where they lie in memory.
  std::sort(parted.begin(), parted.end(), [](const auto& x, const auto& y) {
    return std::pair(x.first.first->InstanceId(), x.first.second->InstanceId()) <
           std::pair(y.first.first->InstanceId(), y.first.second->InstanceId());
  });
  for (const auto& [key, trigger] : parted)
    addEvent(Phase::Exit, trigger, const_cast<Collider*>(key.first), const_cast<Collider*>(key.second));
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

void PhysicsWorld::Impl::ForgetPairs(const Collider* c) {
  touching.erase(std::remove_if(touching.begin(), touching.end(),
                                [c](const auto& e) { return e.first.first == c || e.first.second == c; }),
                 touching.end());
}

}  // namespace tw
