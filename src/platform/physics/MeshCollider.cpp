/*
 * Both setters ask for a full rebuild; SetConvex only when the flag really changes.
 */
#include "platform/physics/MeshCollider.h"

namespace tw {

void MeshCollider::SetSharedMesh(MeshPtr mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged(true);
}

void MeshCollider::SetConvex(bool on) {
  if (convex_ == on) return;
  convex_ = on;
  ShapeChanged(true);
}

}  // namespace tw
