#pragma once
#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace tw {

/// Immediate drawing, done at once on the GL context (logged and skipped without one).
class Graphics {
 public:
  /// True while a GL context is current (a window or offscreen surface is open).
  static bool HasContext();
  /// Draws `source` over the whole of `dest` (nullptr: the screen) with `material`'s pass
  /// (its "_MainTex" set to source), or a plain copy when no material is given. pass -1 runs
  /// every pass.
  static void Blit(const TexturePtr& source, RenderTexture* dest, Material* material = nullptr, int pass = -1);
  /// Draws one submesh with a material pass into the active target, with the view and
  /// projection set by SetViewProjection (identity by default).
  static void DrawMeshNow(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& objectToWorld, Material& material,
                          int pass = 0, int submesh = 0);
  /// View and projection for DrawMeshNow.
  static void SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection);
  /// Clears the active target.
  static void Clear(bool depth, bool color, Color background);
};

}  // namespace tw
