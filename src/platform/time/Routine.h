#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/Handle.h"

namespace tw {

class Component;

/// A routine: a C++20 coroutine started on a component. Its first step runs at once; it waits
/// with `co_await NextFrame{}`, `co_await WaitForSeconds{s}` (game time),
/// `co_await WaitForSecondsRealtime{s}`, `co_await WaitUntil{pred}` or `co_await` another
/// routine (which then runs to its end first). It ends when its component or object is
/// destroyed or its object deactivated.
class Routine {
 public:
  enum class Wait { None, NextFrame, Seconds, Realtime, Until, Child };
  struct promise_type {
    Wait wait = Wait::None;
    double until = 0;
    std::function<bool()> pred;
    std::coroutine_handle<promise_type> child;
    int64_t frame = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using CoHandle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(CoHandle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  CoHandle Release() { return std::exchange(h_, {}); }
  bool Valid() const { return static_cast<bool>(h_); }

  // Awaiting a routine runs it as a child: the parent resumes once the child has ended.
  bool await_ready() const noexcept { return false; }
  void await_suspend(CoHandle parent);
  void await_resume() const noexcept {}

 private:
  CoHandle h_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const;
  void await_resume() const noexcept {}
};
struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const;
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const;
  void await_resume() const noexcept {}
};

/// Identifies one started routine; default means none.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  uint64_t Id() const { return id_; }
  bool IsNone() const { return id_ == 0; }
  /// True while the routine is running.
  bool Running() const;
  friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id_ == b.id_; }

 private:
  uint64_t id_ = 0;
};

/// The engine's list of running routines, resumed once per frame after Update.
class RoutineRunner {
 public:
  ~RoutineRunner() { Clear(); }
  RoutineHandle Start(Component* owner, Routine r);
  void Stop(RoutineHandle h);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle h) const;
  /// Resumes every routine whose wait is over.
  void ResumeAll();
  void Clear();
  size_t Count() const;

 private:
  struct Entry {
    uint64_t id;
    Handle<Component> owner;
    const Component* ownerRaw;
    Routine::CoHandle h;
    bool stopped = false;
  };
  /// Runs one step of the routine tree; true when the routine has ended.
  bool Step(Routine::CoHandle h, bool first);
  bool Ready(Routine::CoHandle h) const;
  void MarkStopped(Entry& e) {
    e.stopped = true;
    anyStopped_ = true;
  }
  /// The entry of a routine still listed (ids grow in the list's order).
  const Entry* Find(uint64_t id) const;
  Entry* Find(uint64_t id) { return const_cast<Entry*>(std::as_const(*this).Find(id)); }
  void Compact();
  std::vector<Entry> entries_;
  /// The ids of every listed entry under its owner's address: stopping a component's routines
  /// (each component of every object switched off) finds them without a walk over the list.
  std::unordered_multimap<const Component*, uint64_t> byOwner_;
  /// An entry was stopped since the last compaction.
  bool anyStopped_ = false;
  uint64_t nextId_ = 1;
  int depth_ = 0;
};

}  // namespace tw
