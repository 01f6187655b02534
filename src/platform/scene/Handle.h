#pragma once
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/scene/CloneContext.h"
#include "platform/scene/Object.h"

namespace tw {

/// Weak reference to an object or component. Reads as none once its target is destroyed.
/// Copied inside `Instantiate`, a handle into the template is redirected to the copy.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) { Assign(p); }
  Handle(const std::shared_ptr<T>& p) { Assign(p.get()); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
  Handle(const Handle<U>& o) {
    // The target may be freed already: then this reads none, and the old pointer is never used.
    if (!o.ref_.expired()) {
      ref_ = o.ref_;
      ptr_ = o.ptr_;
      obj_ = o.obj_;
    }
    Track();
  }

  Handle(const Handle& o) : ref_(o.ref_), ptr_(o.ptr_), obj_(o.obj_) { Track(); }
  Handle(Handle&& o) noexcept : ref_(std::move(o.ref_)), ptr_(o.ptr_), obj_(o.obj_) { Track(); }
  // Assigning a handle to itself copies its own fields: nothing is lost.
  Handle& operator=(const Handle& o) {  // NOLINT(bugprone-unhandled-self-assignment)
    ref_ = o.ref_;
    ptr_ = o.ptr_;
    obj_ = o.obj_;
    Track();
    return *this;
  }
  Handle& operator=(Handle&& o) noexcept {
    ref_ = std::move(o.ref_);
    ptr_ = o.ptr_;
    obj_ = o.obj_;
    Track();
    return *this;
  }
  Handle& operator=(T* p) {
    Assign(p);
    return *this;
  }
  Handle& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  ~Handle() {
    if (auto* ctx = detail::CloneContext::Current()) ctx->Unregister(this);
  }

  /// The target, or nullptr when there is none or it has been destroyed.
  T* get() const {
    if (!obj_ || ref_.expired() || obj_->IsDestroyed()) return nullptr;
    return ptr_;
  }
  T* operator->() const {
    T* p = get();
    assert(p && "handle to a destroyed or missing object");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  void Reset() {
    ref_.reset();
    ptr_ = nullptr;
    obj_ = nullptr;
  }
  /// The pointer held, even if destroyed (for identity only).
  T* rawTarget() const { return ptr_; }
  const Object* rawObject() const { return obj_; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

 private:
  template <class U>
  friend class Handle;

  void Assign(T* p) {
    if (!p) {
      Reset();
      return;
    }
    ptr_ = p;
    obj_ = static_cast<const Object*>(p);
    ref_ = obj_->weak_from_this();
  }
  void Track() {
    if (auto* ctx = detail::CloneContext::Current(); ctx && obj_) ctx->Register(this, &Handle::RetargetFn);
  }
  static void RetargetFn(void* h, const detail::CloneContext& ctx) {
    auto* self = static_cast<Handle*>(h);
    // A gone target's address may have been reused by an object of the template.
    if (!self->obj_ || self->ref_.expired()) return;
    Object* n = ctx.CopyOf(self->obj_);
    if (!n) return;
    // The copy has the template's dynamic type, so T sits at the same offset in it.
    auto offset = reinterpret_cast<const char*>(self->ptr_) - reinterpret_cast<const char*>(self->obj_);
    self->obj_ = n;
    self->ptr_ = reinterpret_cast<T*>(reinterpret_cast<char*>(n) + offset);
    self->ref_ = n->weak_from_this();
  }

  std::weak_ptr<const Object> ref_;
  T* ptr_ = nullptr;
  const Object* obj_ = nullptr;
};

/// A member that is not copied with its component (owned resources, threads, caches): the
/// copy starts from its default value.
template <class T>
struct Transient {
  T value{};
  Transient() = default;
  Transient(const Transient&) : value() {}
  Transient& operator=(const Transient&) { return *this; }
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
  T& operator*() { return value; }
  const T& operator*() const { return value; }
};

}  // namespace tw
