/*
 * Runs coroutines that belong to components, keeping them in a list ordered by id. An awaiter
 * writes what is waited for into the coroutine's promise; Step and Ready read it back to decide
 * whether to resume. Start runs the first step at once, and ResumeAll later gives each listed
 * routine its turn. A routine that ends or is stopped is first marked, and Compact then drops its
 * entry and destroys its coroutine frame. The depth counter holds compaction back while a step is
 * running, since that step may stop routines, itself included.
 */
#include "platform/time/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/base/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace tw {

RoutineRunner& CurrentRoutines();

void Routine::promise_type::unhandled_exception() {
  // Rethrowing makes the exception's type available for the message. The exception goes no
  // further: the routine counts as ended, and a parent awaiting it resumes normally.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine ended by an exception");
  }
}

namespace {
void Suspend(Routine::CoHandle h, Routine::Wait w) {
  auto& p = h.promise();
  p.wait = w;
  // Ready compares this frame number, so a wait begun in frame 10 cannot end before frame 11, even
  // one of zero seconds.
  p.frame = Time::FrameCount();
}
}  // namespace

void Routine::await_suspend(CoHandle parent) {
  Suspend(parent, Wait::Child);
  // Ownership moves to the parent's promise. Without Release the awaited Routine's destructor
  // would destroy the child's frame while it is still needed.
  parent.promise().child = Release();
}
void NextFrame::await_suspend(Routine::CoHandle h) const { Suspend(h, Routine::Wait::NextFrame); }
void WaitForSeconds::await_suspend(Routine::CoHandle h) const {
  Suspend(h, Routine::Wait::Seconds);
  h.promise().until = Time::GameTime() + seconds;
}
void WaitForSecondsRealtime::await_suspend(Routine::CoHandle h) const {
  Suspend(h, Routine::Wait::Realtime);
  h.promise().until = Time::UnscaledTime() + seconds;
}
void WaitUntil::await_suspend(Routine::CoHandle h) const {
  Suspend(h, Routine::Wait::Until);
  // The predicate is first asked in a later frame, even if it already holds now.
  h.promise().pred = pred;
}

bool RoutineHandle::Running() const { return CurrentRoutines().IsRunning(*this); }

RoutineHandle RoutineRunner::Start(Component* owner, Routine r) {
  if (!r.Valid()) return {};
  if (!owner || !owner->gameObject() || !owner->gameObject()->ActiveInHierarchy()) {
    Log::Error(std::string("Routine not started: ") + (owner && owner->gameObject() ? owner->gameObject()->name : "?") +
               " is inactive");
    return {};
  }
  uint64_t id = nextId_++;
  Routine::CoHandle h = r.Release();
  // Listed before its first step, so code running in that step can already find or stop the
  // routine.
  entries_.push_back({id, Handle<Component>(owner), owner, h});
  byOwner_.emplace(owner, id);
  ++depth_;
  bool done = Step(h, true);
  --depth_;
  // The step may have started other routines and so moved the entries in memory; the id still
  // finds the right one.
  if (Entry* e = Find(id); done && e) MarkStopped(*e);
  if (depth_ == 0) Compact();
  return RoutineHandle(id);
}

bool RoutineRunner::Ready(Routine::CoHandle h) const {
  const auto& p = h.promise();
  switch (p.wait) {
    case Routine::Wait::None: return true;
    case Routine::Wait::Child: return true;  // the child decides
    default: break;
  }
  // A routine started during a frame has had its first step by the time ResumeAll runs; this check
  // stops it from advancing twice in that frame.
  if (Time::FrameCount() <= p.frame) return false;
  switch (p.wait) {
    case Routine::Wait::NextFrame: return true;
    case Routine::Wait::Seconds: return Time::GameTime() + Time::DueSlack >= p.until;
    case Routine::Wait::Realtime: return Time::UnscaledTime() + Time::DueSlack >= p.until;
    case Routine::Wait::Until: return !p.pred || p.pred();
    default: return true;
  }
}

// Goes down to the innermost child, whose wait alone decides. If A awaits B and B awaits C, a
// finished C lets B resume in the same call, and if B then ends, A resumes too. False means that
// something in the chain is still waiting.
bool RoutineRunner::Step(Routine::CoHandle h, bool first) {
  for (;;) {
    auto& p = h.promise();
    if (h.done()) return true;
    if (!first && p.wait == Routine::Wait::Child && p.child) {
      if (!Step(p.child, false)) return false;
      p.child.destroy();
      p.child = {};
      p.wait = Routine::Wait::None;
    } else if (!first && !Ready(h)) {
      return false;
    }
    p.wait = Routine::Wait::None;
    h.resume();
    if (h.done()) return true;
    if (h.promise().wait == Routine::Wait::Child && h.promise().child) {
      // A child starts at once, like any routine.
      if (!Step(h.promise().child, true)) return false;
      h.promise().child.destroy();
      h.promise().child = {};
      first = true;  // resume the parent right away
      continue;
    }
    return false;
  }
}

const RoutineRunner::Entry* RoutineRunner::Find(uint64_t id) const {
  // The binary search needs ascending ids: Start appends growing ones and Compact keeps their
  // order. Ids begin at 1, so a default handle finds nothing.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, uint64_t v) { return e.id < v; });
  return it != entries_.end() && it->id == id ? &*it : nullptr;
}

void RoutineRunner::Stop(RoutineHandle rh) {
  if (Entry* e = Find(rh.Id())) MarkStopped(*e);
  if (depth_ == 0) Compact();
}

void RoutineRunner::StopAll(const Component* owner) {
  auto [first, last] = byOwner_.equal_range(owner);
  // Marking leaves byOwner_ untouched, so the range stays valid; Compact erases from it
  // afterwards.
  for (auto it = first; it != last; ++it)
    if (Entry* e = Find(it->second)) MarkStopped(*e);
  if (depth_ == 0) Compact();
}

bool RoutineRunner::IsRunning(RoutineHandle rh) const {
  const Entry* e = Find(rh.Id());
  return e && !e->stopped && !e->h.done();
}

size_t RoutineRunner::Count() const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (!e.stopped) ++n;
  return n;
}

void RoutineRunner::ResumeAll() {
  ++depth_;
  // Goes by index and reads the size anew each time, because a step may append entries.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].stopped) continue;
    Component* c = entries_[i].owner.get();
    if (!c || !c->gameObject() || !c->gameObject()->ActiveInHierarchy()) {
      MarkStopped(entries_[i]);
      continue;
    }
    Routine::CoHandle h = entries_[i].h;
    uint64_t id = entries_[i].id;
    bool done = Step(h, false);
    if (done) {
      // entries_ may have grown; find the entry again.
      if (Entry* e = Find(id)) MarkStopped(*e);
    }
  }
  --depth_;
  Compact();
}

void RoutineRunner::Compact() {
  if (!anyStopped_) return;
  anyStopped_ = false;
  std::vector<Routine::CoHandle> dead;
  // The stable partition keeps the survivors in id order, which Find depends on.
  auto it = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; });
  for (auto j = it; j != entries_.end(); ++j) {
    dead.push_back(j->h);
    auto [first, last] = byOwner_.equal_range(j->ownerRaw);
    for (auto k = first; k != last; ++k)
      if (k->second == j->id) {
        byOwner_.erase(k);
        break;
      }
  }
  entries_.erase(it, entries_.end());
  // Frames are destroyed after both lists are up to date, since the destructors of a coroutine's
  // locals may call back into this runner.
  for (auto h : dead) {
    // Children of a stopped routine end with it.
    for (auto c = h.promise().child; c;) {
      // Read before the destroy, because the link to the next child lies in the frame about to go.
      // Destroying a frame does not destroy its child, as the promise holds a bare handle.
      auto next = c.promise().child;
      c.destroy();
      c = next;
    }
    h.destroy();
  }
}

void RoutineRunner::Clear() {
  for (auto& e : entries_) MarkStopped(e);
  depth_ = 0;
  Compact();
}

}  // namespace tw
