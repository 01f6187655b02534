#include "carving/ClipTargetRegistry.h"

#include <cassert>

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
void ClipTargetRegistry::Dispatch(F&& call) {
  // The count is read again before every step, so a target added by a clip is reached too.
  // A target destroyed since it registered is skipped: its memory may be gone.
  for (size_t i = 0; i < targets.size(); ++i) {
    if (!targets[i].life) continue;
    call(*targets[i].target);
  }
}

void ClipTargetRegistry::ApplyClip(IClip& clip, ClipMode mode) {
  Dispatch([&](IClipTarget& t) { t.ExecuteClip(clip, mode); });
}

void ClipTargetRegistry::ApplyClipForce(IClip& clip, ClipMode mode) {
  Dispatch([&](IClipTarget& t) { t.ExecuteClip_Force(clip, mode); });
}
