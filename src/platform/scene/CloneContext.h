#pragma once
#include <unordered_map>

namespace tw {

class Object;

namespace detail {

/// Lives while `Instantiate` copies a hierarchy. Every handle copied meanwhile registers here;
/// once all copies exist, handles that point into the template are turned to the copies. This
/// way a component's C++ members are its one field declaration: the copy constructor copies
/// them and no field can be forgotten by the redirection.
struct CloneContext {
  using Retarget = void (*)(void* handle, const CloneContext& ctx);
  std::unordered_map<const Object*, Object*> map;
  std::unordered_map<void*, Retarget> handles;

  void Register(void* h, Retarget fn) { handles[h] = fn; }
  void Unregister(void* h) { handles.erase(h); }
  void Apply() {
    for (auto& [h, fn] : handles) fn(h, *this);
    handles.clear();
  }
  static CloneContext*& Current() {
    static thread_local CloneContext* current = nullptr;
    return current;
  }
};

}  // namespace detail
}  // namespace tw
