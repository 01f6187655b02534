#include "carving/DestructibleTrunkFaceRenderer.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/render/Graphics.h"

void DestructibleTrunkFaceRenderer::ClearToWhite() {
  tw::RenderTexture* previous = tw::RenderTexture::active();
  tw::RenderTexture::SetActive(renderTexture.get());
  tw::Graphics::Clear(false, true, tw::Color(1, 1, 1, 1));
  tw::RenderTexture::SetActive(previous);
  pendingClear = false;
}

tw::RenderTexturePtr DestructibleTrunkFaceRenderer::GetRenderTexture() {
  if (renderTexture) return renderTexture;
  renderTexture = tw::RenderTexture::Create(1024, 1024, 0);
  renderTexture->name = "TrunkFaceMask";
  if (tw::Graphics::HasContext())
    ClearToWhite();
  else
    pendingClear = true;
  return renderTexture;
}

void DestructibleTrunkFaceRenderer::DrawBrushInTrunkSpace(const tw::MeshPtr& mesh, float ox, float oy, float sx,
                                                          float sy, ClipMode mode) {
  // This operation makes no mask; without one, a mesh or a material there is nothing to paint.
  if (!renderTexture || !mesh || !tw::Graphics::HasContext()) return;
  if (!brushMaterial) {
    if (!warnedNoMaterial) tw::Log::Warning("Trunk face: no brush material, the mask is not painted");
    warnedNoMaterial = true;
    return;
  }
  if (sx == 0 || sy == 0) return;
  // A brush wholly off this face leaves every texel as it is: skip the two draws (forced digs
  // reach every trunk of the level).
  const tw::Vector3 lo = mesh->GetBounds().Min(), hi = mesh->GetBounds().Max();
  const float fx0 = std::min(ox, ox + sx), fx1 = std::max(ox, ox + sx);
  const float fy0 = std::min(oy, oy + sy), fy1 = std::max(oy, oy + sy);
  if (hi.x < fx0 || lo.x > fx1 || hi.y < fy0 || lo.y > fy1) return;
  if (pendingClear) ClearToWhite();
  tw::RenderTexture* previous = tw::RenderTexture::active();
  tw::RenderTexture::SetActive(renderTexture.get());
  brushMaterial->SetVector("_ScaleOffset", {ox, oy, sx, sy});
  const int first = mode == ClipMode::Sub ? 0 : 2;
  tw::Graphics::DrawMeshNow(mesh, tw::Matrix4x4::identity(), *brushMaterial, first);
  tw::Graphics::DrawMeshNow(mesh, tw::Matrix4x4::identity(), *brushMaterial, first + 1);
  tw::RenderTexture::SetActive(previous);
}

void DestructibleTrunkFaceRenderer::TexRelease() {
  if (renderTexture && renderTexture->IsCreated()) renderTexture->Release();
}
