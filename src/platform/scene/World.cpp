#include "platform/scene/World.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/time/Time.h"

namespace tw {

World::~World() { DestroyAll(false); }

GameObject* World::Add(std::shared_ptr<GameObject> go) {
  GameObject* raw = go.get();
  objects_.push_back(std::move(go));
  roots_.push_back(raw->transform());
  return raw;
}

void World::RegisterComponent(Component* c) {
  ++hierarchyEdits_;
  c->order_ = nextOrder_++;
  c->phaseMask_ = static_cast<uint8_t>(c->FrameCallbacks());
  c->hasStart_ = c->OverridesStart();
}

void World::InsertInPhase(unsigned phase, Component* c) {
  auto& list = phases_[phase];
  c->listedIn_ |= static_cast<uint8_t>(1u << phase);
  if (list.empty() || list.back()->order_ < c->order_) {
    list.push_back(c);
    return;
  }
  auto at =
      std::lower_bound(list.begin(), list.end(), c, [](Component* a, Component* b) { return a->order_ < b->order_; });
  list.insert(at, c);
}

void World::Listen(Component* c) {
  const unsigned missing = c->phaseMask_ & ~c->listedIn_;
  if (!missing) return;
  if (phaseDepth_ > 0) {
    joinAfterPhase_.push_back(Handle<Component>(c));
    return;
  }
  for (unsigned p = 0; p < kFramePhaseCount; ++p)
    if (missing & (1u << p)) InsertInPhase(p, c);
}

void World::Unlisten(Component* c) {
  if (c->listedIn_) phasesStale_ = true;
}

void World::BeginPhase() {
  if (phaseDepth_ == 0 && phasesStale_) TidyPhases();
  ++phaseDepth_;
}

void World::EndPhase() {
  if (--phaseDepth_ > 0) return;
  if (phasesStale_) TidyPhases();
  std::vector<Handle<Component>> join;
  join.swap(joinAfterPhase_);
  for (auto& h : join)
    if (Component* c = h.get(); c && c->enableCalled_) Listen(c);
}

void World::TidyPhases() {
  for (unsigned p = 0; p < kFramePhaseCount; ++p) {
    auto& list = phases_[p];
    const uint8_t bit = static_cast<uint8_t>(1u << p);
    auto gone = [bit](Component*& c) {
      if (!c) return true;
      if (c->enableCalled_ && !c->IsDestroyed()) return false;
      c->listedIn_ &= static_cast<uint8_t>(~bit);
      return true;
    };
    if (phaseDepth_ > 0) {
      // A phase is walking the list by index: leave holes, closed when it ends.
      for (Component*& c : list)
        if (c && gone(c)) c = nullptr;
      continue;
    }
    list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
  }
  phasesStale_ = phaseDepth_ > 0;
}

void World::AddToKind(const void* kind, Component* c) {
  for (auto& [k, list] : kinds_)
    if (k == kind) {
      if (std::find(list.begin(), list.end(), c) != list.end()) return;
      // Creation order, as a walk over every component would give.
      auto at = std::upper_bound(list.begin(), list.end(), c,
                                 [](Component* a, Component* b) { return a->order_ < b->order_; });
      list.insert(at, c);
      return;
    }
  kinds_.push_back({kind, {c}});
}

void World::RemoveFromKind(const void* kind, Component* c) {
  for (auto& [k, list] : kinds_)
    if (k == kind) list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

void World::RemoveFromKindIf(const void* kind, const std::function<bool(Component*)>& drop) {
  for (auto& [k, list] : kinds_) {
    if (k != kind) continue;
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i)
      if (!drop(list[i])) list[kept++] = list[i];
    list.resize(kept);
    return;
  }
}

const std::vector<Component*>& World::OfKind(const void* kind) const {
  static const std::vector<Component*> none;
  for (const auto& [k, list] : kinds_)
    if (k == kind) return list;
  return none;
}

void World::QueueDestroy(Object* target, double atTime) {
  if (!target || target->IsDestroyed()) return;
  destroys_.push_back({target->weak_from_this(), target, atTime});
}

void World::ProcessDestroys(double now, bool spreadFrees) {
  FreeSome();
  if (destroys_.empty() && !dirtyLists_) return;
  // Destroys queued by OnDestroy callbacks are carried out in the same pass.
  for (size_t i = 0; i < destroys_.size();) {
    Pending p = destroys_[i];
    if (p.atTime > now + Time::DueSlack) {
      ++i;
      continue;
    }
    destroys_.erase(destroys_.begin() + static_cast<std::ptrdiff_t>(i));
    if (p.ref.expired() || p.target->IsDestroyed()) continue;
    if (auto* go = dynamic_cast<GameObject*>(p.target))
      DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(p.target))
      DestroyComponentNow(c);
  }
  Compact(spreadFrees);
}

void World::FreeSome() {
  if (toFree_.empty()) return;
  // At least a batch, more while several levels' worth wait (one frame after another that
  // replaces its level must not let them pile up).
  const size_t n = std::min(toFree_.size(), std::max(kFreedAtOnce, toFree_.size() / 8));
  toFree_.erase(toFree_.end() - static_cast<std::ptrdiff_t>(n), toFree_.end());
}

void World::Collect(GameObject* go, std::vector<GameObject*>& out, bool& anyEnabled) {
  out.push_back(go);
  if (go->enabledComponents_ > 0) anyEnabled = true;
  // A level's objects lie all over memory: asking for the children's lines together lets the
  // memory fetch them at once rather than one after another.
  const std::vector<Transform*>& kids = go->transform()->Children();
  for (Transform* k : kids) __builtin_prefetch(k);
  for (Transform* c : kids) Collect(c->gameObject(), out, anyEnabled);
}

void World::DestroyNow(GameObject* go) {
  if (!go || go->IsDestroyed()) return;
  // Nothing leaves the lists (and so nothing is freed) until the destroy is over: a compaction
  // its callbacks ask for (an immediate destroy) is left to the one that follows every DestroyNow.
  // The dying objects and their components stay alive through the callbacks that way, and each
  // object's components can be walked in place.
  ++destroying_;
  // OnDisable and OnDestroy may add components or children to the dying objects; those go with
  // them (a pass for each round of additions), or they would be left pointing at freed objects.
  std::vector<GameObject*> all;
  bool settled = false;  // a pass ran no callback: `all` is the whole hierarchy as it stands
  for (int pass = 0; pass < 8; ++pass) {
    bool called = false;
    const uint64_t editsBefore = hierarchyEdits_;
    all.clear();
    // Most objects of a level going at once were switched off before: nothing to disable.
    bool anyEnabled = false;
    Collect(go, all, anyEnabled);
    // Each object's components as they were before its callbacks: those added meanwhile go on
    // the end of its list and wait for the next pass.
    for (GameObject* g : all) {
      if (!anyEnabled) break;
      if (g->enabledComponents_ == 0) continue;
      const size_t n = g->components_.size();
      for (size_t i = 0; i < n; ++i) {
        Component* c = g->components_[i].get();
        if (c->IsDestroyed() || !c->enableCalled_) continue;
        c->SetEnableCalled(false);
        Unlisten(c);
        called = true;
        c->OnDisable();
      }
    }
    bool any = false;
    for (size_t k = 0; k < all.size(); ++k) {
      GameObject* g = all[k];
      // The lists of the objects a few places on, then their components, asked for ahead.
      if (k + 8 < all.size()) __builtin_prefetch(all[k + 8]->components_.data());
      if (k + 4 < all.size())
        for (const auto& c : all[k + 4]->components_) __builtin_prefetch(c.get());
      const size_t n = g->components_.size();
      for (size_t i = 0; i < n; ++i) {
        Component* c = g->components_[i].get();
        if (c->IsDestroyed()) continue;
        any = true;
        if (c->awoken_) {
          called = true;
          c->OnDestroy();
        }
        c->MarkDestroyed();
      }
    }
    if (!any) {
      settled = !called;
      break;
    }
    // The callbacks added no component and moved no child anywhere: every component of the
    // hierarchy in `all` is marked destroyed, and another pass would find nothing.
    if (hierarchyEdits_ == editsBefore) {
      settled = true;
      break;
    }
  }
  if (!settled) {
    all.clear();
    bool unused = false;
    Collect(go, all, unused);
    for (GameObject* g : all)
      for (const auto& c : g->components_) c->MarkDestroyed();  // added in the last pass allowed
  }
  for (GameObject* g : all) g->MarkDestroyed();
  go->transform()->Detach();
  dirtyLists_ = true;
  --destroying_;
}

void World::DestroyComponentNow(Component* c) {
  if (!c || c->IsDestroyed()) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("Destroy: a transform cannot be removed from its object");
    return;
  }
  auto keep = c->shared_from_this();
  if (c->enableCalled_) {
    c->SetEnableCalled(false);
    Unlisten(c);
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  c->MarkDestroyed();
  if (GameObject* owner = c->gameObject()) lostComponents_.push_back(owner->weak_from_this());
  dirtyLists_ = true;
}

void World::Compact(bool spreadFrees) {
  if (!dirtyLists_ || destroying_ > 0) return;
  dirtyLists_ = false;
  TidyPhases();  // before anything is freed
  // Objects that go as a whole take their components with them: only the objects that lost a
  // component of their own are tidied (a walk over every object misses the cache on each).
  for (const std::weak_ptr<Object>& ref : lostComponents_) {
    const std::shared_ptr<Object> alive = ref.lock();
    auto* o = static_cast<GameObject*>(alive.get());
    if (!o || o->IsDestroyed()) continue;
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->IsDestroyed(); }), cs.end());
  }
  lostComponents_.clear();
  roots_.erase(
      std::remove_if(roots_.begin(), roots_.end(), [](Transform* t) { return t->gameObject()->IsDestroyed(); }),
      roots_.end());
  // Release last: destructors may not touch the lists.
  std::vector<std::shared_ptr<GameObject>> dead;
  auto it = std::stable_partition(objects_.begin(), objects_.end(), [](const auto& o) { return !o->IsDestroyed(); });
  dead.assign(std::make_move_iterator(it), std::make_move_iterator(objects_.end()));
  objects_.erase(it, objects_.end());
  for (auto& d : dead) {
    // Break parent/child links so nothing points at freed objects.
    d->transform_->parent_ = nullptr;
    d->transform_->children_.clear();
  }
  if (spreadFrees && dead.size() > kFreedAtOnce)
    toFree_.insert(toFree_.end(), std::make_move_iterator(dead.begin()), std::make_move_iterator(dead.end()));
  dead.clear();
}

void World::DestroyAll(bool keepPersistent) {
  std::vector<Transform*> roots = roots_;
  for (Transform* r : roots) {
    GameObject* go = r->gameObject();
    if (keepPersistent && go->persistent_) continue;
    DestroyNow(go);
  }
  // Pending destroys of objects that are gone no longer matter.
  destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(),
                                 [](const Pending& p) { return p.ref.expired() || p.target->IsDestroyed(); }),
                  destroys_.end());
  dirtyLists_ = true;
  Compact();
  toFree_.clear();
}

void World::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  // Without a Start or a frame callback, being started changes nothing the component does.
  if (!c->hasStart_ && !c->phaseMask_) return;
  c->startQueued_ = true;
  startQueue_.push_back(Handle<Component>(c));
}

void World::RunPendingStarts() {
  while (!startQueue_.empty()) {
    std::vector<Handle<Component>> batch;
    batch.swap(startQueue_);
    const size_t n = batch.size();
    for (size_t i = 0; i < n; ++i) {
      // A level's components lie all over memory: those a few places on are asked for ahead.
      if (i + 8 < n) __builtin_prefetch(batch[i + 8].rawTarget());
      Component* c = batch[i].get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_) continue;
      // Outside a walk that switches objects on or off (and no walk is under way here), OnEnable
      // having been called is being active and enabled; the component's own flag says so without
      // reading its object. Queued again at its next enabling.
      if (!c->enableCalled_) continue;
      c->started_ = true;
      if (c->hasStart_) c->Start();
    }
  }
}

GameObject* World::FindActive(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->name == name) return o.get();
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->tag == tag) out.push_back(o.get());
  return out;
}

}  // namespace tw
