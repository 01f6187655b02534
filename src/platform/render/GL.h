#pragma once
#include <memory>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace tw {

/// Immediate drawing in pixel coordinates into the active render target (RenderTexture::active,
/// else the screen): a drawing matrix with a save/restore stack, and textured quads drawn
/// through it. Done at once on the GL context (logged and skipped without one).
class GL {
 public:
  /// Saves the current drawing matrix; PopMatrix brings it back.
  static void PushMatrix();
  /// Restores the matrix saved last; an unmatched pop is logged and leaves the matrix as it is.
  static void PopMatrix();
  /// Loads a pixel matrix: x from `left` to `right`, y from `bottom` to `top` across the target.
  static void LoadPixelMatrix(float left, float right, float bottom, float top);
  /// Loads the identity (the target spans -1..1 in both directions).
  static void LoadIdentity();
  /// The current drawing matrix.
  static const Matrix4x4& CurrentMatrix();
  /// How many matrices are saved.
  static int StackDepth();

  /// Draws `texture` into `rect` (in the current matrix's coordinates) through `material`'s
  /// pass (its "_MainTex" set to the texture; pass -1 runs every pass), or alpha-blended plainly
  /// when no material is given. The texture's bottom row lands on the rect's edge that is lower
  /// on the target, whichever way the matrix runs.
  static void DrawTexture(const Rect& rect, const TexturePtr& texture, Material* material = nullptr, int pass = -1);
};

}  // namespace tw
