#include "carving/DestructibleTrunkFaceRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Graphics.h"

namespace {
/// The world's list of face renderers holding a mask.
const char kHoldingMask = 0;

constexpr size_t kMaxKept = 48;

/// Masks let go of, with their graphics memory, for the next trunk of the same size. Held for
/// the whole run (never destroyed at exit, after the GL context is gone).
std::vector<tw::RenderTexturePtr>& Kept() {
  static auto* kept = new std::vector<tw::RenderTexturePtr>();
  return *kept;
}
}  // namespace

void DestructibleTrunkFaceRenderer::MaskSize(float faceWidth, float faceHeight, int& width, int& height) {
  auto side = [](float units) {
    const float texels = std::isfinite(units) && units > 0 ? units * static_cast<float>(kTexelsPerUnit) : 16.0f;
    const int rounded = static_cast<int>(std::ceil(std::min(texels, static_cast<float>(kMaxSide)) / 16.0f)) * 16;
    return std::clamp(rounded, 16, kMaxSide);
  };
  width = side(faceWidth);
  height = side(faceHeight);
}

void DestructibleTrunkFaceRenderer::ClearToWhite() {
  tw::RenderTexture* previous = tw::RenderTexture::active();
  tw::RenderTexture::SetActive(renderTexture.get());
  tw::Graphics::Clear(false, true, tw::Color(1, 1, 1, 1));
  tw::RenderTexture::SetActive(previous);
  pendingClear = false;
}

tw::RenderTexturePtr DestructibleTrunkFaceRenderer::GetRenderTexture(float faceWidth, float faceHeight) {
  if (renderTexture) return renderTexture;
  int w = 0, h = 0;
  MaskSize(faceWidth, faceHeight, w, h);
  auto& kept = Kept();
  auto it =
      std::find_if(kept.begin(), kept.end(), [&](const auto& rt) { return rt->Width() == w && rt->Height() == h; });
  if (it != kept.end()) {
    renderTexture = *it;
    kept.erase(it);
  } else {
    renderTexture = tw::RenderTexture::Create(w, h, 0, tw::TextureFormat::R8);
    renderTexture->name = "TrunkFaceMask";
  }
  if (tw::Graphics::HasContext())
    ClearToWhite();
  else
    pendingClear = true;
  tw::Engine::Current().GetWorld().AddToKind(&kHoldingMask, this);
  return renderTexture;
}

std::vector<DestructibleTrunkFaceRenderer*> DestructibleTrunkFaceRenderer::HoldingMasks() {
  std::vector<DestructibleTrunkFaceRenderer*> out;
  if (!tw::Engine::HasCurrent()) return out;
  for (tw::Component* c : tw::Engine::Current().GetWorld().OfKind(&kHoldingMask))
    out.push_back(static_cast<DestructibleTrunkFaceRenderer*>(c));
  return out;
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
  // A brush wholly off this face leaves every texel as it is: skip it (forced digs reach every
  // trunk of the level).
  const tw::Vector3 lo = mesh->GetBounds().Min(), hi = mesh->GetBounds().Max();
  const float fx0 = std::min(ox, ox + sx), fx1 = std::max(ox, ox + sx);
  const float fy0 = std::min(oy, oy + sy), fy1 = std::max(oy, oy + sy);
  if (hi.x < fx0 || lo.x > fx1 || hi.y < fy0 || lo.y > fy1) return;
  const std::vector<tw::Vector3>& v = mesh->Vertices();
  const std::vector<uint32_t> t = mesh->AllTriangles();
  if (v.empty() || t.empty()) return;
  const tw::Vector4 so{ox, oy, sx, sy};
  // Brushes of one mode overlap to the same texels in any order: a run of them is one draw.
  if (queued.empty() || queued.back().mode != mode || !(queued.back().scaleOffset == so))
    queued.push_back({mode, so, {}, {}});
  Batch& b = queued.back();
  const auto base = static_cast<uint32_t>(b.vertices.size());
  b.vertices.insert(b.vertices.end(), v.begin(), v.end());
  for (uint32_t i : t) b.triangles.push_back(base + i);
  ++queuedBrushes;
}

void DestructibleTrunkFaceRenderer::PaintQueued() {
  if (queued.empty()) return;
  std::vector<Batch> batches;
  batches.swap(queued);
  queuedBrushes = 0;
  if (!renderTexture || !brushMaterial || !tw::Graphics::HasContext()) return;
  if (pendingClear) ClearToWhite();
  if (!batchMesh) {
    batchMesh = std::make_shared<tw::Mesh>("TrunkMaskBrushes");
    batchMesh->MarkDynamic();
  }
  tw::RenderTexture* previous = tw::RenderTexture::active();
  tw::RenderTexture::SetActive(renderTexture.get());
  for (Batch& b : batches) {
    batchMesh->Clear();
    batchMesh->SetVertices(std::move(b.vertices));
    batchMesh->SetTriangles(std::move(b.triangles));
    brushMaterial->SetVector("_ScaleOffset", b.scaleOffset);
    const int first = b.mode == ClipMode::Sub ? 0 : 2;
    tw::Graphics::DrawMeshNow(batchMesh, tw::Matrix4x4::identity(), *brushMaterial, first);
    tw::Graphics::DrawMeshNow(batchMesh, tw::Matrix4x4::identity(), *brushMaterial, first + 1);
  }
  tw::RenderTexture::SetActive(previous);
}

void DestructibleTrunkFaceRenderer::TexRelease() {
  if (LetGoOfMask() && tw::Engine::HasCurrent()) tw::Engine::Current().GetWorld().RemoveFromKind(&kHoldingMask, this);
}

void DestructibleTrunkFaceRenderer::ReleaseMasksUnder(const tw::Transform* root) {
  if (!tw::Engine::HasCurrent()) return;
  // One pass over the list: leaving it face by face costs a pass each.
  tw::Engine::Current().GetWorld().RemoveFromKindIf(&kHoldingMask, [root](tw::Component* c) {
    auto* face = static_cast<DestructibleTrunkFaceRenderer*>(c);
    return face->transform()->IsChildOf(root) && face->LetGoOfMask();
  });
}

bool DestructibleTrunkFaceRenderer::LetGoOfMask() {
  queued.clear();
  queuedBrushes = 0;
  if (!renderTexture) return false;
  auto& kept = Kept();
  if (renderTexture->IsCreated() && std::find(kept.begin(), kept.end(), renderTexture) == kept.end()) {
    if (kept.size() >= kMaxKept) {
      kept.front()->Release();
      kept.erase(kept.begin());
    }
    kept.push_back(renderTexture);
  }
  renderTexture = nullptr;
  pendingClear = false;
  return true;
}

void DestructibleTrunkFaceRenderer::ReleaseKeptMasks() {
  for (auto& rt : Kept()) rt->Release();
  Kept().clear();
}

size_t DestructibleTrunkFaceRenderer::KeptMasks() { return Kept().size(); }
