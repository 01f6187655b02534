#pragma once
#include "carving/ClipMode.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Component.h"

/// Owns the mask texture of a carvable trunk's face: white where material is present. Each dig's
/// brush mesh is painted into it; the face material samples it as "_MaskTex".
class DestructibleTrunkFaceRenderer final : public tw::Component {
  TW_COMPONENT(DestructibleTrunkFaceRenderer)

 public:
  tw::RenderTexturePtr renderTexture;
  /// Passes 0 and 1 mark the brush area carved away, 2 and 3 material present again.
  tw::MaterialPtr brushMaterial;

  /// The mask, 1024 x 1024 without depth, made (and cleared to white) on first use.
  tw::RenderTexturePtr GetRenderTexture();
  /// Paints a brush mesh (vertex x, y = world x, z) into the mask of the face at (ox, oy) of
  /// size (sx, sy): passes 0 and 1 for Sub, 2 and 3 for Add. The active target is kept.
  void DrawBrushInTrunkSpace(const tw::MeshPtr& mesh, float ox, float oy, float sx, float sy, ClipMode mode);
  /// Releases the mask's graphics memory; the texture object stays.
  void TexRelease();
  void OnDestroy() override { TexRelease(); }

 private:
  void ClearToWhite();
  bool pendingClear = false;  ///< made while no GL context was current: cleared at the first draw
  bool warnedNoMaterial = false;
};
