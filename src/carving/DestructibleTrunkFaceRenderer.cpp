#include "carving/DestructibleTrunkFaceRenderer.h"

tw::RenderTexturePtr DestructibleTrunkFaceRenderer::GetRenderTexture() {
  if (!renderTexture) renderTexture = tw::RenderTexture::Create(1024, 1024, 0);
  return renderTexture;
}

void DestructibleTrunkFaceRenderer::DrawBrushInTrunkSpace(tw::Mesh*, float, float, float, float, ClipMode) {}

void DestructibleTrunkFaceRenderer::TexRelease() {
  if (renderTexture && renderTexture->IsCreated()) renderTexture->Release();
}
