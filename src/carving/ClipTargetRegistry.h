#pragma once
#include <cstddef>
#include <vector>

#include "carving/ClipMode.h"
#include "carving/IClipTarget.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Object.h"

class IClip;

/// The list of carvable targets every dig is applied to, in registration order. Lives for the
/// whole process; the run core clears it when a level ends or restarts.
class ClipTargetRegistry {
 public:
  /// The one registry, created on first use and never replaced.
  static ClipTargetRegistry& Instance();

  /// Appends a target (duplicates allowed). The target must be a scene object or component.
  void RegisterTarget(IClipTarget* target);
  /// True when a live entry holds `target`.
  bool Contains(const IClipTarget* target) const;
  /// Empties the list.
  void ClearTargets();
  /// `ExecuteClip` on every target in order but those out of the brush's reach
  /// (`IClipTarget::OutOfReach`); a target registered meanwhile is reached too.
  void ApplyClip(IClip& clip, ClipMode mode);
  /// The same with `ExecuteClip_Force`.
  void ApplyClipForce(IClip& clip, ClipMode mode);
  /// Number of entries, including any whose target has since been destroyed.
  size_t Count() const { return targets.size(); }

 private:
  ClipTargetRegistry() = default;
  struct Entry {
    tw::Handle<tw::Object> life;  ///< reads as none once the target is destroyed
    IClipTarget* target;
  };
  template <class F>
  void Dispatch(IClip& clip, F&& call);

  std::vector<Entry> targets;
  static ClipTargetRegistry* s_instance;
};
