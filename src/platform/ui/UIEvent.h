#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace tw {

/// What a control calls when it fires: operations of components bound by name (kept when the
/// control is copied, and turned to the copy's components inside a copied hierarchy) and
/// functions added at run time (not copied).
template <class... Args>
class UIEvent {
 public:
  /// Binds `target`'s operation `method` (declared in its DeclareMethods).
  void AddListener(Component* target, std::string method) {
    persistent_.push_back({Handle<Component>(target), std::move(method)});
  }
  /// Adds a function called with the event's arguments.
  void AddListener(std::function<void(Args...)> fn) { runtime_->push_back(std::move(fn)); }
  void RemoveAllListeners() {
    persistent_.clear();
    runtime_->clear();
  }
  int ListenerCount() const { return static_cast<int>(persistent_.size() + runtime_->size()); }

  /// Calls every listener: the bound operations first, then the functions. A bound target
  /// that is gone, or lacks the operation, is logged and skipped.
  void Invoke(Args... args) {
    auto bound = persistent_;  // a listener may change the list
    for (auto& p : bound) {
      Component* c = p.target.get();
      if (!c) {
        Log::Warning("A control's listener " + p.method + " has no target any more");
        continue;
      }
      if (!c->CallMethod(p.method))
        Log::Warning(std::string(c->TypeName()) + " on " + c->gameObject()->name + " has no operation " + p.method);
    }
    auto fns = *runtime_;
    for (auto& f : fns)
      if (f) f(args...);
  }

 private:
  struct Persistent {
    Handle<Component> target;
    std::string method;
  };
  std::vector<Persistent> persistent_;
  Transient<std::vector<std::function<void(Args...)>>> runtime_;
};

}  // namespace tw
