#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "tracks/TrackParams_CPUbased.h"
#include "tracks/TrackParams_GPUbased.h"

/// A mesh surface that takes tracks. The level build adds one in CPU mode to the merged road.
///
/// Still in its least form: its settings, the creation checks and the collider rebuild
/// (`f_UpdateMeshCollider`). Track requests, the after-frame passes, contacts, the worker
/// thread and the GPU canvas come with the deformable surfaces.
class Trevalon_Object final : public tw::Component {
  TW_COMPONENT(Trevalon_Object)

 public:
  bool tvl_UseGPUbasedType = true;
  TrackParamsGPUPtr tvl_trackParamsGPUbased;
  TrackParamsCPUPtr tvl_trackParamsCPUbased;
  bool tvl_Collider_GenerateMeshCollider = true;
  bool tvl_Collider_Convex = false;
  int tvl_Collider_CookingOptions = 0;
  /// Added to every vertex of the collider mesh.
  tw::Vector3 tvl_Collider_ColliderOffset;

  /// Creation checks and the first collider.
  void Awake() override;
  /// Rebuilds the object's mesh collider from its mesh, moved by `tvl_Collider_ColliderOffset`.
  void f_UpdateMeshCollider();

  /// Makes every other live surface that uses `record` stop using it (the level build calls
  /// this before it refills a record shared with the previous level's surface).
  static void DetachRecordsFromOthers(const TrackParamsCPUPtr& record, const Trevalon_Object* keep);
  /// Stops using the parameter records (and any work on them) and switches the surface off.
  void ReleaseRecords();
};
