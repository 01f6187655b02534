#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace tw {

/// A scene object: name, tag, layer, active flags, a transform and components.
class GameObject final : public Object {
 public:
  /// Use `Create`: objects live in the engine's world. `componentRoom`: how many components
  /// (the transform among them) the list holds before it grows.
  explicit GameObject(std::string objName, size_t componentRoom = 1);
  ~GameObject() override;

  /// Makes an active object at the root of the current scene (or under `parent`, keeping a
  /// local placement of zero).
  static GameObject* Create(std::string objName = "GameObject", Transform* parent = nullptr);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() const { return transform_; }
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool CompareTag(std::string_view t) const { return tag == t; }

  /// Adds a component; Awake and OnEnable run now if this object is active in the hierarchy.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  /// Adds a copy of `src` (its fields as they are now), as if added fresh.
  Component* AddComponentCopy(const Component& src);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (T* t = As<T>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents(out);
    return out;
  }
  /// First match on this object or below, in hierarchy order; only active objects unless told.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Walk(includeInactive, [&](const GameObject* g) {
      found = g->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  /// Adds this object's live T components to `out`, in order: `GetComponents` into a list the
  /// caller keeps.
  template <class T>
  void AppendComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (T* t = As<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
  }
  /// Every match on this object and below, in hierarchy order; only active objects unless told.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Walk(includeInactive, [&](const GameObject* g) {
      g->AppendComponents(out);
      return true;
    });
    return out;
  }
  /// Calls `fn` with this object and each one below it, in hierarchy order; only active objects
  /// unless told. One walk for a caller that looks for several things at once.
  template <class F>
  void ForEachInChildren(bool includeInactive, F&& fn) const {
    Walk(includeInactive, [&](const GameObject* g) {
      fn(g);
      return true;
    });
  }
  /// First match on this object or its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->Parent())
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

  /// Calls the named operation on every component that has it; false when none had it.
  bool SendMessage(std::string_view method);

  /// Survives scene loads (moved to the root first).
  void DontDestroyOnLoad();
  bool Persistent() const;

  /// An active object with this name, anywhere; nullptr when none.
  static GameObject* Find(std::string_view objName);
  static GameObject* FindWithTag(std::string_view t);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view t);

  GameObject* Parent() const;

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  friend GameObject* InstantiateObject(const GameObject*, Transform*, bool, const Vector3*, const Quaternion*);
  void Attach(std::shared_ptr<Component> c);
  /// `c` as a T, or nullptr. A final class is matched by its exact type, which costs no walk
  /// of the class tree as a dynamic_cast does (a query over a level casts every component).
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T>)
      return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
      return dynamic_cast<T*>(c);
  }
  /// Visits this object and its descendants in hierarchy order; stops when `fn` returns false.
  template <class F>
  bool Walk(bool includeInactive, F&& fn) const;
  void RefreshActive(bool parentActive);
  void Activated();
  void Deactivated();

  Transform* transform_ = nullptr;
  std::vector<std::shared_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool destroyQueued_ = false;
  /// Components whose OnEnable ran and whose OnDisable has not: a walk that only has to know
  /// whether there are any (a destroy) need not look at each component.
  uint32_t enabledComponents_ = 0;
};

template <class F>
bool GameObject::Walk(bool includeInactive, F&& fn) const {
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!fn(this)) return false;
  for (Transform* c : transform_->Children())
    if (!c->gameObject()->Walk(includeInactive, fn)) return false;
  return true;
}

/// Copies `original`'s whole hierarchy with all components and their field values. The root is
/// named like the original followed by "(Clone)"; references into the original's hierarchy are
/// turned to the copies. Placed at `position`/`rotation` in world space when given, otherwise
/// at the original's local placement under `parent`.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
/// Copies the component's object and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* component, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr);

/// Destroys an object (with its children) or a component at the end of the frame, or after
/// `delay` seconds of game time.
void Destroy(GameObject* obj, float delay = 0.0f);
void Destroy(Component* comp, float delay = 0.0f);
/// Destroys at once. For tools and tests; game code uses Destroy.
void DestroyImmediate(GameObject* obj);

namespace detail {
/// Position of `c` among the components of its object (for matching copies).
int ComponentIndex(const Component* c);
}  // namespace detail

template <class T>
T* Instantiate(const T* component, Vector3 position, Quaternion rotation, Transform* parent) {
  if (!component) return nullptr;
  GameObject* copy = Instantiate(component->gameObject(), position, rotation, parent);
  return copy ? dynamic_cast<T*>(copy->Components()[detail::ComponentIndex(component)].get()) : nullptr;
}
template <class T>
T* Instantiate(const T* component, Transform* parent) {
  if (!component) return nullptr;
  GameObject* copy = Instantiate(component->gameObject(), parent);
  return copy ? dynamic_cast<T*>(copy->Components()[detail::ComponentIndex(component)].get()) : nullptr;
}

}  // namespace tw
