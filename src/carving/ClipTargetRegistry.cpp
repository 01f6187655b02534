#include "carving/ClipTargetRegistry.h"

#include <cassert>

#include "carving/IClip.h"

ClipTargetRegistry* ClipTargetRegistry::s_instance = nullptr;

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

void ClipTargetRegistry::ClearTargets() { targets.clear(); }

template <class F>
void ClipTargetRegistry::Dispatch(IClip& clip, F&& call) {
  // The count is read again before every step, so a target added by a clip is reached too.
  // A target destroyed since it registered is skipped: its memory may be gone. One out of the
  // brush's reach is passed by: the holes at a level's start are forced into every trunk.
  const ClipBounds bounds = clip.GetBounds();
  for (size_t i = 0; i < targets.size(); ++i) {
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
