/*
 * Keeps a component's enable state and passes its timed calls and routines to the current
 * scheduler and routine runner. SetEnabled runs the same steps as GameObject's activation (Awake,
 * Listen, OnEnable, QueueStart), and the shared flags awoken_ and enableCalled_ keep one side from
 * repeating what the other has done. Calls by name go through a MethodList that is filled anew for
 * each call.
 */
#include "platform/scene/Component.h"

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"

namespace tw {

World& CurrentWorld();
Scheduler& CurrentScheduler();
RoutineRunner& CurrentRoutines();

Component::~Component() = default;

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(std::string_view t) const { return owner_ && owner_->tag == t; }

void Component::SetEnableCalled(bool on) {
  // Only a real change passes, so the owner's count moves by one per transition: setting true
  // twice adds 1, not 2.
  if (enableCalled_ == on) return;
  enableCalled_ = on;
  if (owner_) owner_->enabledComponents_ += on ? 1 : -1;
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->ActiveInHierarchy() && !IsDestroyed();
}

void Component::SetEnabled(bool on) {
  if (dynamic_cast<Transform*>(this)) return;
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive owner only the flag is stored; GameObject::Activated reads it later and makes
  // the callbacks then.
  if (!owner_ || !owner_->ActiveInHierarchy() || IsDestroyed()) return;
  if (on) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    // Checked again because Awake may itself call SetEnabled: switching off there leaves enabled_
    // false, and switching off and on has already run these steps.
    if (!enableCalled_ && enabled_) {
      SetEnableCalled(true);
      CurrentWorld().Listen(this);
      OnEnable();
      CurrentWorld().QueueStart(this);
    }
  } else if (enableCalled_) {
    SetEnableCalled(false);
    CurrentWorld().Unlisten(this);
    OnDisable();
  }
}

bool Component::CallMethod(std::string_view method) {
  MethodList list(method);
  DeclareMethods(list);
  return list.Call(method);
}

void MethodList::Run(const Entry& e) {
  if (e.self)
    (e.self->*e.member)();
  else if (e.fn)
    e.fn();
}

bool MethodList::Call(std::string_view name) const {
  if (filtered_) {
    // A filtered list answers for `wanted_` alone.
    if (!matched_ || name != wanted_) return false;
    Run(match_);
    return true;
  }
  // With duplicate names the entry declared first wins.
  for (const Entry& e : entries_)
    if (e.name == name) {
      Run(e);
      return true;
    }
  return false;
}

void Component::Invoke(std::string method, float delay) {
  CurrentScheduler().Add(this, std::move(method), delay, -1.0f);
}
void Component::InvokeRepeating(std::string method, float delay, float rate) {
  CurrentScheduler().Add(this, std::move(method), delay, rate);
}
void Component::CancelInvoke() { CurrentScheduler().Cancel(this, {}); }
void Component::CancelInvoke(std::string_view method) { CurrentScheduler().Cancel(this, method); }
bool Component::IsInvoking(std::string_view method) const { return CurrentScheduler().IsPending(this, method); }

RoutineHandle Component::StartRoutine(Routine routine) { return CurrentRoutines().Start(this, std::move(routine)); }
void Component::StopRoutine(const RoutineHandle& h) { CurrentRoutines().Stop(h); }
void Component::StopAllRoutines() { CurrentRoutines().StopAll(this); }

void StopRoutinesOf(Component* c) { CurrentRoutines().StopAll(c); }

}  // namespace tw
