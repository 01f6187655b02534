#pragma once
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

/// Presses a ground plane down under both characters every frame and hands the changed mesh to
/// the plane's collider, so a groove forms under their paths.
class TerrainDig final : public tw::Component {
  TW_COMPONENT(TerrainDig)

 public:
  /// Compared with the squared distance vertex-character in the plane's local units (reach^2).
  float radiusOfDeformation = 1;
  /// How far a vertex in reach sinks along local y per character and frame.
  float powerOfDeformation = 0.1f;

  void Awake() override;
  void Update() override;
  /// Lowers the vertices near a world point by `powerOfDeformation`.
  void deformThePlane(tw::Vector3 point) { puthole(point, radiusOfDeformation); }
  /// The same with its own threshold.
  void puthole(tw::Vector3 point, float threshold);

  const std::vector<tw::Vector3>& Vertices() const { return vertices; }
  const tw::MeshPtr& PlaneMesh() const { return planeMesh.value; }

 private:
  tw::Handle<tw::MeshFilter> meshFilter;
  tw::Handle<tw::MeshCollider> meshCollider;
  tw::Transient<tw::MeshPtr> planeMesh;
  std::vector<tw::Vector3> vertices;
};
