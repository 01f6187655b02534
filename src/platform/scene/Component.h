#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/scene/Handle.h"
#include "platform/scene/MethodList.h"
#include "platform/scene/Object.h"

namespace tw {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class RoutineHandle;
struct Vector3;
struct Quaternion;
GameObject* InstantiateObject(const GameObject*, Transform*, bool, const Vector3*, const Quaternion*);

/// Declares the copy and type-name operations every concrete component needs. The class's
/// own members are its field declaration: copies (`Instantiate`, `CopyComponent`) use its
/// copy constructor, and handles copied meanwhile are redirected into the new hierarchy.
#define TW_COMPONENT(Class)                                                                                   \
 public:                                                                                                      \
  std::shared_ptr<::tw::Component> CloneComponent() const override { return std::make_shared<Class>(*this); } \
  const char* TypeName() const override { return #Class; }                                                    \
  unsigned FrameCallbacks() const override {                                                                  \
    return ::tw::detail::FrameCallbackMask<decltype(&Class::FixedUpdate), decltype(&Class::Update),           \
                                           decltype(&Class::LateUpdate), decltype(&Class::OnGUI)>();          \
  }                                                                                                           \
  bool OverridesStart() const override {                                                                      \
    return !std::is_same_v<decltype(&Class::Start), void (::tw::Component::*)()>;                             \
  }                                                                                                           \
                                                                                                              \
 private:

class Component;

/// The frame callbacks the engine keeps a list of components for, one bit each.
enum FramePhase : unsigned { kFixedUpdatePhase, kUpdatePhase, kLateUpdatePhase, kGuiPhase, kFramePhaseCount };

namespace detail {
/// A bit per frame callback that a class overrides: its member's type names the class that
/// declared it last, which is Component only when nothing overrides it.
template <class Fixed, class Update, class Late, class Gui>
constexpr unsigned FrameCallbackMask() {
  using Base = void (Component::*)();
  return (std::is_same_v<Fixed, Base> ? 0u : 1u << kFixedUpdatePhase) |
         (std::is_same_v<Update, Base> ? 0u : 1u << kUpdatePhase) |
         (std::is_same_v<Late, Base> ? 0u : 1u << kLateUpdatePhase) |
         (std::is_same_v<Gui, Base> ? 0u : 1u << kGuiPhase);
}
}  // namespace detail

/// A piece of behaviour or data attached to a scene object. Override only the callbacks
/// needed; the engine calls them in the order the main loop documents.
class Component : public Object {
 public:
  Component() = default;
  /// Copies carry only the enabled flag of the base; the owner is set by the engine.
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  virtual std::shared_ptr<Component> CloneComponent() const = 0;
  virtual const char* TypeName() const = 0;
  /// The frame callbacks (bits of FramePhase) the class overrides; the engine calls a component
  /// only in those phases.
  virtual unsigned FrameCallbacks() const = 0;
  /// Whether the class has a Start of its own.
  virtual bool OverridesStart() const = 0;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  /// Disabled components get no frame callbacks. A transform is always enabled.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;

  /// Called once when added or copied to an object active in the hierarchy, else at its
  /// first activation.
  virtual void Awake() {}
  /// Called at every activation or enabling.
  virtual void OnEnable() {}
  /// Called once, before the first frame callback.
  virtual void Start() {}
  /// Called every fixed step, before the physics step.
  virtual void FixedUpdate() {}
  /// Called once per frame.
  virtual void Update() {}
  /// Called once per frame after routines and scheduled calls.
  virtual void LateUpdate() {}
  /// Called in the immediate-mode panel phase, after rendering.
  virtual void OnGUI() {}
  /// Called at every deactivation or disabling.
  virtual void OnDisable() {}
  /// Called when the destroy takes effect.
  virtual void OnDestroy() {}
  /// Called once when the application quits.
  virtual void OnApplicationQuit() {}
  /// Contact callbacks, delivered in the physics step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  virtual void OnParticleCollision(GameObject*) {}

  /// Names the operations that can be called by name.
  virtual void DeclareMethods(MethodList&) {}
  /// Calls an operation by name; false (and nothing happens) when there is none.
  bool CallMethod(std::string_view method);

  /// Calls `method` after `delay` seconds of game time.
  void Invoke(std::string method, float delay);
  /// Calls `method` after `delay`, then every `rate` seconds.
  void InvokeRepeating(std::string method, float delay, float rate);
  /// Cancels every scheduled call of this component.
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;

  /// Starts a routine; its first step runs at once.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& h);
  void StopAllRoutines();

 private:
  friend class GameObject;
  friend class World;
  friend class Engine;
  friend GameObject* InstantiateObject(const GameObject*, Transform*, bool, const Vector3*, const Quaternion*);
  /// Sets the OnEnable-called flag and keeps its owner's count of such components.
  void SetEnableCalled(bool on);
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  uint8_t phaseMask_ = 0;  ///< FrameCallbacks(), read once when registered
  uint8_t listedIn_ = 0;   ///< the phase lists that hold it
  bool hasStart_ = false;  ///< OverridesStart(), read once when registered
  uint64_t order_ = 0;     ///< creation order, which the phase lists keep
};

}  // namespace tw
