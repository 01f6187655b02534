#include "platform/scene/World.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/time/Time.h"

namespace tw {

World::~World() { DestroyAll(false); }

GameObject* World::Add(std::shared_ptr<GameObject> go) {
  GameObject* raw = go.get();
  objects_.push_back(std::move(go));
  roots_.push_back(raw->transform());
  return raw;
}

void World::QueueDestroy(Object* target, double atTime) {
  if (!target || target->IsDestroyed()) return;
  destroys_.push_back({target->weak_from_this(), target, atTime});
}

void World::ProcessDestroys(double now) {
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
  Compact();
}

void World::Collect(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform()->Children()) Collect(c->gameObject(), out);
}

void World::DestroyNow(GameObject* go) {
  if (!go || go->IsDestroyed()) return;
  // Keep them alive through the callbacks even if lists change meanwhile.
  std::vector<std::shared_ptr<Object>> keep;
  // OnDisable and OnDestroy may add components or children to the dying objects; those go with
  // them (a pass for each round of additions), or they would be left pointing at freed objects.
  for (int pass = 0; pass < 8; ++pass) {
    std::vector<GameObject*> all;
    Collect(go, all);
    for (GameObject* g : all) keep.push_back(g->shared_from_this());
    for (GameObject* g : all) {
      for (const auto& c : std::vector<std::shared_ptr<Component>>(g->components_)) {
        if (c->IsDestroyed()) continue;
        if (c->enableCalled_) {
          c->enableCalled_ = false;
          c->OnDisable();
        }
      }
    }
    bool any = false;
    for (GameObject* g : all) {
      for (const auto& c : std::vector<std::shared_ptr<Component>>(g->components_)) {
        if (c->IsDestroyed()) continue;
        any = true;
        if (c->awoken_) c->OnDestroy();
        c->MarkDestroyed();
      }
    }
    if (!any) break;
  }
  std::vector<GameObject*> all;
  Collect(go, all);
  for (GameObject* g : all) {
    for (const auto& c : g->components_) c->MarkDestroyed();  // added in the last pass allowed
    g->MarkDestroyed();
  }
  go->transform()->Detach();
  dirtyLists_ = true;
}

void World::DestroyComponentNow(Component* c) {
  if (!c || c->IsDestroyed()) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("Destroy: a transform cannot be removed from its object");
    return;
  }
  auto keep = c->shared_from_this();
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  c->MarkDestroyed();
  dirtyLists_ = true;
}

void World::Compact() {
  if (!dirtyLists_) return;
  dirtyLists_ = false;
  components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return c->IsDestroyed(); }),
                    components_.end());
  for (auto& o : objects_) {
    if (o->IsDestroyed()) continue;
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->IsDestroyed(); }), cs.end());
  }
  roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [](Transform* t) { return t->gameObject()->IsDestroyed(); }),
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
}

void World::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(Handle<Component>(c));
}

void World::RunPendingStarts() {
  while (!startQueue_.empty()) {
    std::vector<Handle<Component>> batch;
    batch.swap(startQueue_);
    for (auto& h : batch) {
      Component* c = h.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_) continue;
      if (!c->IsActiveAndEnabled()) continue;  // queued again at its next enabling
      c->started_ = true;
      c->Start();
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
