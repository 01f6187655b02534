#pragma once
#include "platform/render/Renderer.h"

namespace tw {

/// Draws the mesh of the object's MeshFilter: submesh i with material slot i (the last
/// material repeats when there are fewer materials than submeshes).
class MeshRenderer final : public Renderer {
  TW_COMPONENT(MeshRenderer)
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = default;

  Bounds bounds() const override;
  std::shared_ptr<Mesh> MeshForCamera(const Camera& camera, Matrix4x4& objectToWorld) override;
};

/// World-space box around `local` transformed by `m`.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

}  // namespace tw
