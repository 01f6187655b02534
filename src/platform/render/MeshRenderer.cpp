/*
 * Looks up the mesh on the object's MeshFilter and pairs it with the object's matrix, for drawing
 * and for its world box.
 */
#include "platform/render/MeshRenderer.h"

#include <cmath>

#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"

namespace tw {

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
  Vector3 c = m.MultiplyPoint3x4(local.center);
  Vector3 e;
  // Absolute values give the half-size that covers all eight corners: extents (1,1,0) turned 45
  // degrees about z reach 0.71 + 0.71 = 1.41 along x.
  for (int r = 0; r < 3; ++r) {
    float v = std::fabs(m(r, 0)) * local.extents.x + std::fabs(m(r, 1)) * local.extents.y +
              std::fabs(m(r, 2)) * local.extents.z;
    (r == 0 ? e.x : r == 1 ? e.y : e.z) = v;
  }
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

Bounds MeshRenderer::bounds() const {
  auto* f = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
  // Without a mesh the result is a default box, centred on the object if there is one.
  if (!f || !f->sharedMesh()) {
    Bounds b;
    if (gameObject()) b.center = gameObject()->transform()->Position();
    return b;
  }
  return TransformBounds(f->sharedMesh()->GetBounds(), gameObject()->transform()->LocalToWorldMatrix());
}

std::shared_ptr<Mesh> MeshRenderer::MeshForCamera(const Camera&, Matrix4x4& objectToWorld) {
  auto* f = gameObject()->GetComponent<MeshFilter>();
  if (!f || !f->sharedMesh()) return nullptr;
  objectToWorld = gameObject()->transform()->LocalToWorldMatrix();
  return f->sharedMesh();
}

}  // namespace tw
