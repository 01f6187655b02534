#pragma once
#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tw {

class Object;

namespace detail {

/// Lives while `Instantiate` copies a hierarchy. Every handle copied meanwhile registers here;
/// once all copies exist, handles that point into the template are turned to the copies. This
/// way a component's C++ members are its one field declaration: the copy constructor copies
/// them and no field can be forgotten by the redirection.
struct CloneContext {
  using Retarget = void (*)(void* handle, const CloneContext& ctx);
  /// Each template object with its copy, added while copying; sorted once by `Apply`, before
  /// the first lookup (a list, not a hash map: a level is built of thousands of small copies).
  std::vector<std::pair<const Object*, Object*>> map;
  std::unordered_map<void*, Retarget> handles;

  void Add(const Object* original, Object* copy) { map.emplace_back(original, copy); }
  /// The copy of `original`, or null when it is not part of the copied hierarchy.
  Object* CopyOf(const Object* original) const {
    auto it =
        std::lower_bound(map.begin(), map.end(), original, [](const auto& e, const Object* o) { return e.first < o; });
    return it != map.end() && it->first == original ? it->second : nullptr;
  }
  void Register(void* h, Retarget fn) { handles[h] = fn; }
  void Unregister(void* h) { handles.erase(h); }
  void Apply() {
    std::sort(map.begin(), map.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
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
