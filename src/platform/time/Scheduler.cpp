/*
 * Keeps delayed calls by method name and runs those that are due. RunDue first picks and sorts the
 * due calls, then looks each one up again by sequence number, because a call may add or cancel
 * entries. Cancelled entries stay in the list while calls run and are swept out at the end.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace tw {

void Scheduler::Add(Component* owner, std::string method, double delay, double repeatRate) {
  if (!owner) return;
  // A negative delay counts as zero. A repeat rate of zero or less makes the call run once.
  entries_.push_back({Handle<Component>(owner), owner, std::move(method), Time::GameTime() + std::max(0.0, delay),
                      repeatRate, nextSeq_++});
}

void Scheduler::Cancel(const Component* owner, std::string_view method) {
  for (auto& e : entries_)
    if (e.ownerRaw == owner && (method.empty() || e.method == method)) e.cancelled = true;
  // During RunDue the mark is enough: a call not yet reached is skipped, and the closing sweep
  // removes it.
  if (!running_)
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
                   entries_.end());
}

bool Scheduler::IsPending(const Component* owner, std::string_view method) const {
  for (const auto& e : entries_)
    if (!e.cancelled && e.ownerRaw == owner && e.owner && (method.empty() || e.method == method)) return true;
  return false;
}

void Scheduler::RunDue(double now) {
  now_ = now;
  // Drop calls whose owner is gone.
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled || !e.owner; }),
      entries_.end());
  // The due calls in order, in a list kept from frame to frame (a call may schedule more).
  std::vector<std::pair<double, uint64_t>> order;
  order.swap(order_);
  order.clear();
  for (const auto& e : entries_)
    if (e.due <= now + Time::DueSlack) order.emplace_back(e.due, e.seq);
  // Equal due times fall back to the sequence number, so calls due together run in the order they
  // were added.
  std::sort(order.begin(), order.end());
  running_ = true;
  for (const auto& [t, seq] : order) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [seq = seq](const Entry& e) { return e.seq == seq; });
    if (it == entries_.end() || it->cancelled) continue;
    Component* c = it->owner.get();
    if (!c) {
      it->cancelled = true;
      continue;
    }
    std::string& method = method_;
    // Copied out, because the call may add entries and move the one that holds the name.
    method = it->method;
    // Settled before the call, so the method can cancel its own repetition, and a single call is
    // no longer pending inside it. The next time counts from the due time, not from now: due at
    // 1.0 with rate 0.5 and run at 1.02, it is next due at 1.5. Each entry runs at most once per
    // RunDue.
    if (it->rate > 0)
      it->due += it->rate;
    else
      it->cancelled = true;
    if (!c->CallMethod(method))
      Log::Error("Invoke: " + std::string(c->TypeName()) + " on " + c->gameObject()->name + " has no operation " +
                 method);
  }
  running_ = false;
  order.clear();
  if (order_.capacity() < order.capacity()) order_.swap(order);
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled || !e.owner; }),
      entries_.end());
}

}  // namespace tw
