#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Handle.h"

namespace tw {

class Component;

/// Calls of a component's operations by name after a delay in game time. A call belongs to
/// its component and vanishes with it or its object.
class Scheduler {
 public:
  void Add(Component* owner, std::string method, double delay, double repeatRate);
  /// Cancels every call of `owner` (or only those of `method` when given).
  void Cancel(const Component* owner, std::string_view method);
  bool IsPending(const Component* owner, std::string_view method) const;
  /// Runs every call whose time has come, earliest first; calls added meanwhile wait.
  void RunDue(double now);
  void Clear() { entries_.clear(); }
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    Handle<Component> owner;
    const Component* ownerRaw;
    std::string method;
    double due;
    double rate;
    uint64_t seq;
    bool cancelled = false;
  };
  std::vector<Entry> entries_;
  uint64_t nextSeq_ = 1;
  double now_ = 0;
  bool running_ = false;
  std::vector<std::pair<double, uint64_t>> order_;  // RunDue's lists, kept: a frame allocates nothing
  std::string method_;
  friend class Engine;
};

}  // namespace tw
