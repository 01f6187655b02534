#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

/// The operations a component offers by name, for scheduled calls, animation events,
/// button clicks and messages.
class MethodList {
 public:
  template <class C>
  void Add(std::string name, void (C::*fn)(), C* self) {
    entries_.push_back({std::move(name), [self, fn] { (self->*fn)(); }});
  }
  void Add(std::string name, std::function<void()> fn) { entries_.push_back({std::move(name), std::move(fn)}); }
  const std::function<void()>* Find(std::string_view name) const {
    for (const auto& e : entries_)
      if (e.name == name) return &e.fn;
    return nullptr;
  }

 private:
  struct Entry {
    std::string name;
    std::function<void()> fn;
  };
  std::vector<Entry> entries_;
};

}  // namespace tw
