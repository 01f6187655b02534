#pragma once
#include "carving/ClipMode.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Component.h"

/// Owns the mask texture of a carvable trunk's face.
///
/// Still in its least form: the mask is made on request and released by `TexRelease` (also when
/// the component goes). Painting brushes into the mask comes with the face mask renderer.
class DestructibleTrunkFaceRenderer final : public tw::Component {
  TW_COMPONENT(DestructibleTrunkFaceRenderer)

 public:
  tw::RenderTexturePtr renderTexture;
  tw::MaterialPtr brushMaterial;

  /// The mask, 1024 x 1024 without depth, made on first use.
  tw::RenderTexturePtr GetRenderTexture();
  /// Paints a brush mesh into the mask (not yet: least form).
  void DrawBrushInTrunkSpace(tw::Mesh* mesh, float ox, float oy, float sx, float sy, ClipMode mode);
  /// Releases the mask's graphics memory; the texture object stays.
  void TexRelease();
  void OnDestroy() override { TexRelease(); }
};
