#pragma once
#include <cstddef>
#include <cstdint>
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
  /// Tells the registry that a target's reach rectangle (`IClipTarget::ReachBounds`) changed
  /// otherwise than by a placement: the next dig reads the rectangles again.
  void ReachChanged() { ++reachEpoch; }

 private:
  ClipTargetRegistry() = default;
  struct Entry {
    tw::Handle<tw::Object> life;  ///< reads as none once the target is destroyed
    IClipTarget* target;
  };
  /// An entry's reach rectangle, as the index holds it.
  struct Boxed {
    ClipBounds reach;
    size_t entry;
  };
  template <class F>
  void Dispatch(IClip& clip, F&& call);
  /// Brings the index up to date with the entries and their rectangles.
  void RefreshIndex();
  void RebuildIndex();
  /// True when every indexed live target still has the rectangle the index holds.
  bool IndexedReachesHold();
  /// The indexed entries a brush with bounds `b` may reach, in registration order, into `near`.
  void Near(const ClipBounds& b, std::vector<size_t>& out) const;

  std::vector<Entry> targets;
  // The reach index: the live entries with a rectangle, sorted by its low edge along the road
  // (world z), each with the highest high edge up to it, so that a dig looks at the few entries
  // around it instead of asking every target. It stands for the first `indexed` entries as they
  // were at placement count `indexedPlacements` and `reachEpoch` `indexedEpoch`.
  std::vector<Boxed> boxed;
  std::vector<float> highUpTo;
  std::vector<size_t> askAlways;  ///< indexed live entries without a rectangle
  std::vector<size_t> near;       ///< a dispatch's entries to look at, kept for its room
  size_t indexed = 0;
  uint64_t indexedPlacements = 0, indexedEpoch = 0;
  uint64_t reachEpoch = 1;  ///< starts above indexedEpoch: the first dig builds the index
  uint64_t clears = 0;
  bool dispatching = false;
  static ClipTargetRegistry* s_instance;
};
