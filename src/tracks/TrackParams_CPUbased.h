#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "platform/math/IndexRange.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Handle.h"
#include "tracks/TrackPress.h"

namespace tw {
class MeshFilter;
}
class Trevalon_Worker;

/// CPU settings and vertex lists of a deformable surface; held by reference and possibly shared
/// by several surfaces, which then share everything in it (the lists, `tvl_Radius`, the worker).
class TrackParams_CPUbased {
 public:
  TrackParams_CPUbased();
  /// Stops and joins a worker still running on this record: no thread outlives the lists it sweeps.
  ~TrackParams_CPUbased();
  TrackParams_CPUbased(const TrackParams_CPUbased&) = delete;
  TrackParams_CPUbased& operator=(const TrackParams_CPUbased&) = delete;

  bool tvl_RigidbodiesAllowed = true;
  /// Tracks are applied by the worker thread instead of on the main thread.
  bool tvl_MultithreadingSupported = false;
  /// Pause of the worker between two sweeps, milliseconds; the worker reads it under `lock`.
  int tvl_ThreadSleep = 10;
  /// The worker started by a surface on this record (one at a time).
  std::unique_ptr<Trevalon_Worker> tvl_Thread;
  bool tvl_CustomInteractionSpeed = false;
  bool tvl_ContinuousEffect = false;
  float tvl_InteractionSpeed = 1.5f;
  bool tvl_ExponentialDeformation = true;
  /// Width of the rim ring of a track, world units.
  float tvl_InstantRadius = 1.5f;
  /// Displacement of a track at full strength, in the surface's local vertex space.
  tw::Vector3 tvl_Direction{0, -1, 0};
  float tvl_Radius = 0.8f;
  bool tvl_AdjustTrackSizeToInputSize = true;
  float tvl_MinimumForceDetection = 0;
  /// Base positions from which every track is computed.
  std::vector<tw::Vector3> originalVertices;
  /// Deformed positions: what the shown mesh follows.
  std::vector<tw::Vector3> storedVertices;
  /// Undeformed positions: the repair target and the reset source.
  std::vector<tw::Vector3> startingVertices;
  /// The filter whose mesh shows the deformation.
  tw::Handle<tw::MeshFilter> meshF;
  bool tvl_RepairSurface = false;
  float tvl_RepairSpeed = 0.5f;

  /// Run boxes of the stored vertices used by presses to skip far vertices; `fCPUbased_FillVertexLists`
  /// renews them (code that writes the lists itself calls `pressBounds.Invalidate()`).
  TrackPressBounds pressBounds;
  /// The stored vertices that changed since a surface last showed them (the surface showing the
  /// record takes them and clears this): a press changes a few, a repair or a refill all.
  tw::IndexRange pressed;

  /// Guards the worker's requests and the three vertex lists of every surface using this record.
  std::mutex lock;
};

using TrackParamsCPUPtr = std::shared_ptr<TrackParams_CPUbased>;
