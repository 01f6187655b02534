#pragma once
#include <cstddef>
#include <memory>

#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace tw {

/// A triangle mesh (or, when convex, the convex hull of its vertices) in the object's local
/// space. The shape is built from the mesh when the mesh is given, and only then: a mesh that
/// changes afterwards is handed to the collider again to rebuild it. Queries see only the front
/// of each triangle (the side its winding faces).
class MeshCollider final : public Collider {
  TW_COMPONENT(MeshCollider)

 public:
  /// The most triangles one mesh collider holds: Bullet's compressed tree numbers triangles in
  /// 21 bits. A larger mesh is refused (logged) and the collider has no shape.
  static constexpr size_t kMaxTriangles = size_t{1} << 21;

  MeshCollider() = default;
  explicit MeshCollider(MeshPtr mesh, bool convex = false) : mesh_(std::move(mesh)), convex_(convex) {}

  /// The mesh the shape was built from (shared with renderers); may be none.
  const MeshPtr& SharedMesh() const { return mesh_; }
  /// Sets the mesh and rebuilds the shape from its current data, even if it is the same mesh.
  void SetSharedMesh(MeshPtr mesh);
  bool Convex() const { return convex_; }
  void SetConvex(bool on);
  /// The mesh's vertices moved, all of them within `moved` (local space, covering their old and
  /// new places), and its triangles are the same: the shape's tree is refitted in that region
  /// instead of rebuilt. Anything else (another vertex count, a convex shape) rebuilds. Only the
  /// vertices in `vertices` are read again: the others did not move.
  void RefitMoved(const Bounds& moved, IndexRange vertices = IndexRange::All()) { ShapeMoved(moved, vertices); }
  /// Mesh preparation flags of the scene set-up, kept and read back; Bullet's trees need none,
  /// so they change nothing.
  int CookingOptions() const { return cookingOptions_; }
  void SetCookingOptions(int flags) { cookingOptions_ = flags; }
  ShapeKind Kind() const override { return ShapeKind::Mesh; }

 private:
  MeshPtr mesh_;
  bool convex_ = false;
  int cookingOptions_ = 0;
};

}  // namespace tw
