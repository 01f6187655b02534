#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tw {

class Component;

/// The operations a component offers by name, for scheduled calls, animation events,
/// button clicks and messages.
class MethodList {
 public:
  MethodList() = default;
  /// A list that keeps only the first operation named `wanted`: a call by name builds one of
  /// these, which allocates nothing for a component's own operations.
  explicit MethodList(std::string_view wanted) : wanted_(wanted), filtered_(true) {}

  template <class C>
  void Add(std::string_view name, void (C::*fn)(), C* self) {
    if (Entry* e = Slot(name)) {
      if constexpr (std::is_base_of_v<Component, C>) {
        e->self = self;
        e->member = static_cast<void (Component::*)()>(fn);
      } else {
        e->fn = [self, fn] { (self->*fn)(); };
      }
    }
  }
  void Add(std::string_view name, std::function<void()> fn) {
    if (Entry* e = Slot(name)) e->fn = std::move(fn);
  }
  /// Calls the first operation named `name`; false (and nothing happens) when there is none.
  bool Call(std::string_view name) const;

 private:
  struct Entry {
    std::string name;
    std::function<void()> fn;
    Component* self = nullptr;
    void (Component::*member)() = nullptr;
  };
  /// Where to put an added operation, or nullptr when this list does not keep it.
  Entry* Slot(std::string_view name) {
    if (filtered_) {
      if (matched_ || name != wanted_) return nullptr;
      matched_ = true;
      return &match_;
    }
    entries_.push_back({std::string(name), {}, nullptr, nullptr});
    return &entries_.back();
  }
  static void Run(const Entry& e);

  std::vector<Entry> entries_;
  std::string_view wanted_;
  bool filtered_ = false;
  bool matched_ = false;
  Entry match_;
};

}  // namespace tw
