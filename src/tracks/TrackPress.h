#pragma once
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/IndexRange.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

/// One track as it is pressed into a surface's stored vertices: the request and the settings it
/// was made with, taken together on the main thread so that the worker reads no tunable of its
/// own and both paths press the same way.
struct TrackPress {
  /// World point; only its horizontal position counts.
  tw::Vector3 point;
  float radius = 0;
  /// Displacement at full strength, local vertex space.
  tw::Vector3 direction;
  /// The surface's local-to-world transform when the track was asked for.
  tw::Matrix4x4 localToWorld = tw::Matrix4x4::identity();
  /// The rim falloff and the keep rule are on.
  bool exponential = true;
  /// Width of the rim ring.
  float instantRadius = 1.5f;
  /// The keep rule keeps the lower of two positions (the record's direction points down).
  bool keepLower = true;
};

/// Horizontal bounds of the stored vertices, in runs of `kRun` consecutive vertices, so that a
/// press skips the runs that lie wholly outside its radius. Every stored position a run has held
/// since the last rebuild lies inside its box, so skipping never changes a result.
class TrackPressBounds {
 public:
  static constexpr int kRun = 64;
  /// Boxes the stored and starting positions run by run.
  void Rebuild(const std::vector<tw::Vector3>& stored, const std::vector<tw::Vector3>& starting);
  /// Whether the boxes still describe lists of `count` vertices.
  bool Valid(size_t count) const { return valid_ && count_ == count; }
  void Invalidate() { valid_ = false; }
  const std::vector<tw::Bounds>& Runs() const { return runs_; }
  std::vector<tw::Bounds>& MutableRuns() { return runs_; }

 private:
  std::vector<tw::Bounds> runs_;
  size_t count_ = 0;
  bool valid_ = false;
};

/// Presses one track into `stored`, measured from `original`: every vertex within the radius of
/// the point (horizontal distance, world space) takes its base position moved along the direction.
/// Returns the number of vertices moved. `bounds` (may be null) is used to skip far runs and is
/// widened where vertices moved; `moved` (may be null) grows to hold the moved vertices' indices.
int ApplyTrackPress(const TrackPress& press, const std::vector<tw::Vector3>& original, std::vector<tw::Vector3>& stored,
                    TrackPressBounds* bounds, tw::IndexRange* moved = nullptr);
