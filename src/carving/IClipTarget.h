#pragma once
#include "carving/ClipBounds.h"
#include "carving/ClipMode.h"

class IClip;

/// A carvable object. Implementations are components, so the registry can tell when one is gone.
class IClipTarget {
 public:
  virtual ~IClipTarget() = default;
  /// Applies the brush; returns at once when the brush's bounds miss the object.
  virtual void ExecuteClip(IClip& clip, ClipMode mode) = 0;
  /// Applies the brush without the bounds check.
  virtual void ExecuteClip_Force(IClip& clip, ClipMode mode) = 0;
  /// True when a brush whose bounds are `brushBounds` can change nothing of the target (none of
  /// its material, nothing it shows), forced or not: the registry then passes it by. By default
  /// every brush may reach it.
  virtual bool OutOfReach(const ClipBounds& brushBounds) {
    (void)brushBounds;
    return false;
  }
  /// The rectangle (world x/z) that brush bounds must touch, edges included, for `OutOfReach`
  /// to be false; false when the target has none, and is then asked about every brush. The
  /// registry reads it again when a placement changed (`tw::Transform::ChangeCount`) or it was
  /// told `ClipTargetRegistry::ReachChanged`.
  virtual bool ReachBounds(ClipBounds& reach) {
    (void)reach;
    return false;
  }
};
