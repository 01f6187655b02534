/*
 * Builds scene objects, switches them on and off, and copies whole hierarchies. SetActive and
 * InstantiateObject both end in RefreshActive, which updates the cached activeInHierarchy_, runs
 * the components' callbacks and then goes down to the children. Attach, Activated and
 * Component::SetEnabled share the flags awoken_ and enableCalled_, so whichever comes first does a
 * step and the others skip it. Callbacks may change the hierarchy while it is walked, so walks use
 * snapshots and test the state again after Awake. Destroy requests go to the current world.
 */
#include "platform/scene/GameObject.h"

#include <functional>

#include "platform/base/Log.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace tw {

World& CurrentWorld();
void StopRoutinesOf(Component* c);

// The transform is made here, as the first entry of components_, and marked awoken and started.
// The activation walks skip it, so it gets none of their callbacks.
GameObject::GameObject(std::string objName, size_t componentRoom) : name(std::move(objName)) {
  components_.reserve(componentRoom);
  auto t = std::make_shared<Transform>();
  t->owner_ = this;
  t->awoken_ = t->started_ = true;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string objName, Transform* parent) {
  GameObject* go = CurrentWorld().Add(std::make_shared<GameObject>(std::move(objName)));
  if (parent) go->transform_->SetParent(parent, false);
  return go;
}

GameObject* GameObject::Parent() const {
  Transform* p = transform_->Parent();
  return p ? p->gameObject() : nullptr;
}

// Owner, list and world registration are set before Awake, so the callback finds a fully attached
// component. On an inactive object the work ends after registration, and Activated does the rest
// at the first activation.
void GameObject::Attach(std::shared_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  CurrentWorld().RegisterComponent(raw);
  if (!activeInHierarchy_) return;
  // Set before the call, so that a SetEnabled inside Awake does not run Awake a second time.
  raw->awoken_ = true;
  raw->Awake();
  // Awake may have destroyed or disabled the component, switched the object off, or already
  // enabled the component through SetEnabled; each case is tested before OnEnable.
  if (!raw->IsDestroyed() && raw->enabled_ && activeInHierarchy_ && !raw->enableCalled_) {
    raw->SetEnableCalled(true);
    CurrentWorld().Listen(raw);
    raw->OnEnable();
    CurrentWorld().QueueStart(raw);
  }
}

Component* GameObject::AddComponentCopy(const Component& src) {
  if (dynamic_cast<const Transform*>(&src)) {
    Log::Error("AddComponentCopy: an object has exactly one transform");
    return nullptr;
  }
  auto c = src.CloneComponent();
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  GameObject* p = Parent();
  // A root counts as having an active parent. Under an inactive parent, switching on gives true &&
  // false = false, so only activeSelf_ changes and no callback runs.
  RefreshActive(p ? p->activeInHierarchy_ : true);
}

namespace {
/// Lists a walk of the hierarchy works from, one stack for every object of the walk (and for
/// walks started by its callbacks), so that switching a level on or off allocates no list per
/// object. Each object's entries go on top and come off when it is done.
std::vector<Transform*>& ChildStack() {
  // A plain static, shared by all threads, so hierarchy walks must stay on one thread.
  static std::vector<Transform*> stack;
  return stack;
}
std::vector<std::shared_ptr<Component>>& ComponentStack() {
  static std::vector<std::shared_ptr<Component>> stack;
  return stack;
}

/// An object's components as they were before its callbacks, kept alive through them.
class ComponentSnapshot {
 public:
  // Remembers where its entries begin. With 5 entries on the stack and 3 components, base_ is 5
  // and the entries are 5 to 7; a snapshot made by a callback starts at 8. Snapshots must
  // therefore end in reverse order of their making, which scoped locals guarantee.
  explicit ComponentSnapshot(const std::vector<std::shared_ptr<Component>>& list)
      : base_(ComponentStack().size()), size_(list.size()) {
    ComponentStack().insert(ComponentStack().end(), list.begin(), list.end());
  }
  ~ComponentSnapshot() {
    // One at a time: a component freed here may start a walk that uses the stack.
    auto& stack = ComponentStack();
    while (stack.size() > base_) {
      // Taken off the stack before it is released, so a destructor that starts a walk finds the
      // stack consistent.
      std::shared_ptr<Component> last = std::move(stack.back());
      stack.pop_back();
    }
  }
  ComponentSnapshot(const ComponentSnapshot&) = delete;
  ComponentSnapshot& operator=(const ComponentSnapshot&) = delete;
  size_t size() const { return size_; }
  // Looks the entry up by index each time, since a nested snapshot may grow the stack and move its
  // storage.
  Component* operator[](size_t i) const { return ComponentStack()[base_ + i].get(); }

 private:
  size_t base_, size_;
};
}  // namespace

void GameObject::RefreshActive(bool parentActive) {
  bool now = activeSelf_ && parentActive;
  // Ends the walk where nothing changes: a child with activeSelf_ false stays inactive whatever
  // its parent does, so its whole subtree is skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now)
    Activated();
  else
    Deactivated();
  // The children as they are after this object's callbacks.
  std::vector<Transform*>& kids = ChildStack();
  const size_t base = kids.size();
  kids.insert(kids.end(), transform_->Children().begin(), transform_->Children().end());
  const size_t n = kids.size() - base;
  // Indexes from `base` because nested calls push onto the same vector and may reallocate it.
  // Passes the member, not `now`, because a callback may have switched this object again in the
  // meantime.
  for (size_t i = 0; i < n; ++i) kids[base + i]->gameObject()->RefreshActive(activeInHierarchy_);
  kids.resize(base);
}

void GameObject::Activated() {
  const ComponentSnapshot list(components_);
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!activeInHierarchy_) return;  // switched off by an earlier callback: the rest wait
    if (c->IsDestroyed() || c == transform_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (!activeInHierarchy_) return;
    // A component disabled by its owner's code is still awoken above but waits for
    // SetEnabled(true) to get OnEnable.
    if (!c->IsDestroyed() && c->enabled_ && !c->enableCalled_) {
      c->SetEnableCalled(true);
      CurrentWorld().Listen(c);
      c->OnEnable();
      CurrentWorld().QueueStart(c);
    }
  }
}

void GameObject::Deactivated() {
  const ComponentSnapshot list(components_);
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c->IsDestroyed() || c == transform_) continue;
    if (c->enableCalled_) {
      // Cleared before OnDisable, so the callback already sees the component as not enabled and
      // the owner's count is right.
      c->SetEnableCalled(false);
      CurrentWorld().Unlisten(c);
      c->OnDisable();
    }
    // Runs for disabled components too, as their routines can outlive SetEnabled(false), which
    // does not stop them itself.
    StopRoutinesOf(c);
  }
}

// Offers the method to each live component of this object, without stopping at the first that has
// it; children are not asked. The copied list keeps the components alive and the loop valid if a
// called method adds or removes some.
bool GameObject::SendMessage(std::string_view method) {
  bool any = false;
  std::vector<std::shared_ptr<Component>> list = components_;
  for (const auto& c : list)
    if (!c->IsDestroyed() && c->CallMethod(method)) any = true;
  return any;
}

void GameObject::DontDestroyOnLoad() {
  // Persistent() reads the flag at the root only, so the object must become a root for its own
  // flag to count. Its descendants are then persistent through it.
  if (transform_->Parent()) transform_->SetParent(nullptr, true);
  persistent_ = true;
}

bool GameObject::Persistent() const { return transform_->Root()->gameObject()->persistent_; }

GameObject* GameObject::Find(std::string_view objName) { return CurrentWorld().FindActive(objName); }
GameObject* GameObject::FindWithTag(std::string_view t) { return CurrentWorld().FindWithTag(t); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  return CurrentWorld().FindAllWithTag(t);
}

namespace detail {
int ComponentIndex(const Component* c) {
  const auto& list = c->gameObject()->Components();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == c) return static_cast<int>(i);
  return 0;
}

/// Makes the current clone context for its lifetime.
struct CloneScope {
  CloneContext ctx;
  CloneContext* prev;
  // Saves the previous context, so a copy started during another one hands registration back to
  // the outer copy when it ends.
  CloneScope() : prev(CloneContext::Current()) { CloneContext::Current() = &ctx; }
  ~CloneScope() { CloneContext::Current() = prev; }
};
}  // namespace detail

// Copies in stages: first all objects and transforms, then the components, then the handles, then
// placement, and activation last. No Awake or OnEnable is called from here until the copy is
// complete. `pos` and `rot` are read only when `placed` is true and may be null otherwise.
GameObject* InstantiateObject(const GameObject* original, Transform* parent, bool placed, const Vector3* pos,
                              const Quaternion* rot) {
  if (!original || original->IsDestroyed()) {
    Log::Error("Instantiate: the object to copy is missing or destroyed");
    return nullptr;
  }
  World& world = CurrentWorld();
  GameObject* root = nullptr;
  {
    detail::CloneScope scope;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    std::function<GameObject*(const GameObject*, Transform*)> cloneTree = [&](const GameObject* src,
                                                                              Transform* dstParent) {
      // Room for what the copy will hold, made once (a level is thousands of small copies).
      auto go = std::make_shared<GameObject>(src->name, src->components_.size());
      go->tag = src->tag;
      go->layer = src->layer;
      go->activeSelf_ = src->activeSelf_;
      go->activeInHierarchy_ = false;  // activated once complete
      GameObject* raw = world.Add(std::move(go));
      if (dstParent) {
        raw->transform_->Detach();
        raw->transform_->Attach(dstParent, -1);
      }
      raw->transform_->localPosition_ = src->transform_->localPosition_;
      raw->transform_->localRotation_ = src->transform_->localRotation_;
      raw->transform_->localScale_ = src->transform_->localScale_;
      raw->transform_->children_.reserve(src->transform_->children_.size());
      // Objects and transforms are both recorded, so handles to either kind can be redirected.
      scope.ctx.Add(src, raw);
      scope.ctx.Add(src->transform_, raw->transform_);
      pairs.emplace_back(src, raw);
      for (Transform* c : src->transform_->Children()) cloneTree(c->gameObject(), raw->transform_);
      return raw;
    };
    root = cloneTree(original, parent);
    for (auto& [src, dst] : pairs) {
      for (const auto& c : src->components_) {
        // The new object's constructor has already made its transform, so only the other live
        // components are cloned.
        if (c.get() == src->transform_ || c->IsDestroyed()) continue;
        auto copy = c->CloneComponent();
        scope.ctx.Add(c.get(), copy.get());
        copy->owner_ = dst;
        world.RegisterComponent(copy.get());
        dst->components_.push_back(std::move(copy));
      }
    }
    // Needs the full list of pairs, since it sorts them once for the lookups, and must come before
    // activation so that Awake sees handles into the copy and not the template.
    scope.ctx.Apply();
  }
  root->name += "(Clone)";
  root->transform_->dirty_ = false;
  root->transform_->MarkDirty();
  if (placed) {
    root->transform_->SetPosition(*pos);
    root->transform_->SetRotation(*rot);
  }
  // The copy was built with activeInHierarchy_ false, so this first switch to true wakes the tree.
  // If the template's activeSelf_ is false, nothing changes and the copy stays asleep until
  // SetActive(true).
  root->RefreshActive(parent ? parent->gameObject()->ActiveInHierarchy() : true);
  return root;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  return InstantiateObject(original, parent, false, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  return InstantiateObject(original, parent, true, &position, &rotation);
}

void Destroy(GameObject* obj, float delay) {
  if (!obj) return;
  // The deadline is absolute game time: at 12 seconds with a delay of 3, the object is queued for
  // 15.
  CurrentWorld().QueueDestroy(obj, Time::GameTime() + delay);
}

void Destroy(Component* comp, float delay) {
  if (!comp) return;
  CurrentWorld().QueueDestroy(comp, Time::GameTime() + delay);
}

void DestroyImmediate(GameObject* obj) {
  if (!obj) return;
  CurrentWorld().DestroyNow(obj);
  CurrentWorld().ProcessDestroys(-1e300);
}

}  // namespace tw
