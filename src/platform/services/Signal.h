#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tw {

/// A list of subscribers called in subscription order. Subscribing or unsubscribing while
/// the signal is being emitted takes effect at the next emit.
template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;
  using Id = uint64_t;

  /// Adds a subscriber; the id removes it again.
  Id Subscribe(Slot slot) {
    slots_.push_back({++lastId_, std::move(slot)});
    return lastId_;
  }
  void Unsubscribe(Id id) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it)
      if (it->first == id) {
        slots_.erase(it);
        return;
      }
  }
  void Clear() { slots_.clear(); }
  size_t Count() const { return slots_.size(); }
  /// Calls every subscriber of the moment.
  void Emit(Args... args) const {
    std::vector<std::pair<Id, Slot>> copy = slots_;
    for (auto& s : copy)
      if (s.second) s.second(args...);
  }

 private:
  std::vector<std::pair<Id, Slot>> slots_;
  Id lastId_ = 0;
};

}  // namespace tw
