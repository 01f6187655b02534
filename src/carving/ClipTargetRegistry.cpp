#include "carving/ClipTargetRegistry.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "carving/IClip.h"
#include "platform/scene/Transform.h"

ClipTargetRegistry* ClipTargetRegistry::s_instance = nullptr;

namespace {
bool Finite(const ClipBounds& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) && std::isfinite(b.max.y);
}
bool Same(const ClipBounds& a, const ClipBounds& b) { return a.min == b.min && a.max == b.max; }
}  // namespace

ClipTargetRegistry& ClipTargetRegistry::Instance() {
  if (!s_instance) s_instance = new ClipTargetRegistry();  // lives for the process, like the game's
  return *s_instance;
}

void ClipTargetRegistry::RegisterTarget(IClipTarget* target) {
  if (!target) return;
  auto* obj = dynamic_cast<tw::Object*>(target);
  assert(obj && "a clip target must be a scene object or component");
  if (!obj) return;
  targets.push_back({tw::Handle<tw::Object>(obj), target});
}

bool ClipTargetRegistry::Contains(const IClipTarget* target) const {
  for (const Entry& e : targets)
    if (e.life && e.target == target) return true;
  return false;
}

void ClipTargetRegistry::ClearTargets() {
  targets.clear();
  boxed.clear();
  highUpTo.clear();
  askAlways.clear();
  indexed = 0;
  ++clears;
}

void ClipTargetRegistry::RebuildIndex() {
  boxed.clear();
  askAlways.clear();
  for (size_t i = 0; i < targets.size(); ++i) {
    if (!targets[i].life) continue;  // skipped by every dig from now on
    ClipBounds reach{};
    // A rectangle that is not a number anywhere could not be sorted: such a target is asked.
    if (targets[i].target->ReachBounds(reach) && Finite(reach))
      boxed.push_back({reach, i});
    else
      askAlways.push_back(i);
  }
  std::sort(boxed.begin(), boxed.end(), [](const Boxed& a, const Boxed& b) { return a.reach.min.y < b.reach.min.y; });
  highUpTo.resize(boxed.size());
  for (size_t j = 0; j < boxed.size(); ++j)
    highUpTo[j] = j == 0 ? boxed[j].reach.max.y : std::max(highUpTo[j - 1], boxed[j].reach.max.y);
  indexed = targets.size();
  indexedPlacements = tw::Transform::ChangeCount();
  indexedEpoch = reachEpoch;
}

bool ClipTargetRegistry::IndexedReachesHold() {
  for (const Boxed& b : boxed) {
    const Entry& e = targets[b.entry];
    if (!e.life) continue;  // destroyed since: skipped all the same
    ClipBounds reach{};
    if (!e.target->ReachBounds(reach) || !Same(reach, b.reach)) return false;
  }
  return true;
}

void ClipTargetRegistry::RefreshIndex() {
  if (indexed == targets.size() && indexedEpoch == reachEpoch) {
    if (indexedPlacements == tw::Transform::ChangeCount()) return;
    // Something was placed: as a rule not a target, so the rectangles are read again and the
    // order is kept when none of them changed.
    if (IndexedReachesHold()) {
      indexedPlacements = tw::Transform::ChangeCount();
      return;
    }
  }
  RebuildIndex();
}

void ClipTargetRegistry::Near(const ClipBounds& b, std::vector<size_t>& out) const {
  out.assign(askAlways.begin(), askAlways.end());
  // The entries whose low edge is at most the brush's high edge, looked at from the top down
  // until none before has its high edge up to the brush's low edge.
  const auto end =
      std::partition_point(boxed.begin(), boxed.end(), [&](const Boxed& x) { return x.reach.min.y <= b.max.y; });
  for (auto j = static_cast<size_t>(end - boxed.begin()); j-- > 0 && highUpTo[j] >= b.min.y;) {
    const ClipBounds& r = boxed[j].reach;
    if (r.max.y >= b.min.y && r.min.x <= b.max.x && r.max.x >= b.min.x) out.push_back(boxed[j].entry);
  }
  std::sort(out.begin(), out.end());
}

template <class F>
void ClipTargetRegistry::Dispatch(IClip& clip, F&& call) {
  // The count is read again before every step, so a target added by a clip is reached too.
  // A target destroyed since it registered is skipped: its memory may be gone. One out of the
  // brush's reach is passed by: the holes at a level's start are forced into every trunk.
  const ClipBounds bounds = clip.GetBounds();
  // The index passes by, unasked, the targets whose rectangle the brush misses: those would say
  // they are out of its reach. It serves while nothing is placed, registered, cleared or
  // changed in reach; from the first step after which something was, every target is asked,
  // as is the case for a dig from within a dig and for bounds that are not a number.
  bool indexedPass = !dispatching && Finite(bounds);
  if (indexedPass) {
    RefreshIndex();
    Near(bounds, near);
  }
  const uint64_t placements = tw::Transform::ChangeCount(), epoch = reachEpoch, cleared = clears;
  struct Within {
    bool& flag;
    const bool was;
    explicit Within(bool& f) : flag(f), was(f) { flag = true; }
    ~Within() { flag = was; }
  } within(dispatching);
  size_t k = 0;
  for (size_t i = 0;; ++i) {
    if (indexedPass && (tw::Transform::ChangeCount() != placements || reachEpoch != epoch || clears != cleared))
      indexedPass = false;
    if (indexedPass && i < indexed) {
      while (k < near.size() && near[k] < i) ++k;
      i = k < near.size() ? near[k] : indexed;
    }
    if (i >= targets.size()) break;
    if (!targets[i].life) continue;
    IClipTarget& target = *targets[i].target;
    if (!target.OutOfReach(bounds)) call(target);
  }
}

void ClipTargetRegistry::ApplyClip(IClip& clip, ClipMode mode) {
  Dispatch(clip, [&](IClipTarget& t) { t.ExecuteClip(clip, mode); });
}

void ClipTargetRegistry::ApplyClipForce(IClip& clip, ClipMode mode) {
  Dispatch(clip, [&](IClipTarget& t) { t.ExecuteClip_Force(clip, mode); });
}
