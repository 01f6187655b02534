#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Handle.h"

namespace tw {
class MeshFilter;
}

/// CPU settings and vertex lists of a deformable surface; held by reference and possibly shared
/// by several surfaces, which then share everything in it.
class TrackParams_CPUbased {
 public:
  bool tvl_RigidbodiesAllowed = true;
  bool tvl_MultithreadingSupported = false;
  int tvl_ThreadSleep = 10;
  bool tvl_CustomInteractionSpeed = false;
  bool tvl_ContinuousEffect = false;
  float tvl_InteractionSpeed = 1.5f;
  bool tvl_ExponentialDeformation = true;
  float tvl_InstantRadius = 1.5f;
  tw::Vector3 tvl_Direction{0, -1, 0};
  float tvl_Radius = 0.8f;
  bool tvl_AdjustTrackSizeToInputSize = true;
  float tvl_MinimumForceDetection = 0;
  std::vector<tw::Vector3> originalVertices;
  std::vector<tw::Vector3> storedVertices;
  std::vector<tw::Vector3> startingVertices;
  /// The filter whose mesh shows the deformation.
  tw::Handle<tw::MeshFilter> meshF;
  bool tvl_RepairSurface = false;
  float tvl_RepairSpeed = 0.5f;

  /// Guards the vertex lists (and a worker's request) of every surface using this record.
  std::mutex lock;
};

using TrackParamsCPUPtr = std::shared_ptr<TrackParams_CPUbased>;
