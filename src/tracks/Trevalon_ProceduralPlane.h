#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace tw {
class GameObject;
class MeshFilter;
}  // namespace tw

/// A flat, square-gridded plane mesh centred on its object and lying in its horizontal plane:
/// vertices wherever a deformable surface needs them, texture coordinates spanning the plane.
/// It can rebuild every frame (so size and resolution changes show at once) and give the object
/// a mesh collider.
class Trevalon_ProceduralPlane final : public tw::Component {
  TW_COMPONENT(Trevalon_ProceduralPlane)

 public:
  /// Extent along local z; values below 1 count as 1.
  float Plane_length = 1;
  /// Extent along local x; values below 1 count as 1.
  float Plane_width = 1;
  /// Vertices per side (the same in both directions); below 2 is logged and leaves an empty mesh.
  int Plane_resX = 2;
  bool UpdateMeshEveryFrame = false;
  bool GenerateMeshColliderAfterStart = true;

  /// The first call on an object without mesh filter prepares it (filter, renderer, material);
  /// every later call builds a new mesh and releases the one it replaces.
  void GenerateMesh();
  /// Gives the object's renderer a new material made from the shader named "Standard".
  void AssignStandardMaterial(tw::GameObject* object);

  void Awake() override;
  void Update() override;

 private:
  tw::Handle<tw::MeshFilter> meshFilter;
  /// A resolution below 2 was reported (once until it is mended).
  bool warnedResolution = false;
};
