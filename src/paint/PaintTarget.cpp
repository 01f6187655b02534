/*
 * Prepares an object for painting and keeps the list of all paint targets. Start checks the
 * renderer and its materials, then SetupPaint makes the shared camera, the materials and the maps,
 * and bakes the surface's positions, tangents and binormals into textures. The renderer's
 * materials are given the splat map and the baked maps to read. ReleaseResources undoes the set-up
 * and serves both OnDestroy and the destructor.
 */
#include "paint/PaintTarget.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"

namespace {

// Holds plain pointers that own nothing: the constructors add the object and the destructor
// removes it. Being a local static, the list exists from its first use, whatever the order of
// static initialisation.
std::vector<PaintTarget*>& Registry() {
  static std::vector<PaintTarget*> r;
  return r;
}

// rfind with position 0 can match only at the start, so this is a prefix test: "Paint/X" passes
// and "Hidden/PaintBlit" does not. A missing material or shader gives false.
bool IsPaintShader(const tw::MaterialPtr& m) { return m && m->shader() && m->shader()->name.rfind("Paint/", 0) == 0; }

// Without a mesh the count is 0, so CheckPaintable turns down a renderer that has any material at
// all.
int SubMeshCountOf(const tw::Renderer& r) {
  auto* f = r.gameObject()->GetComponent<tw::MeshFilter>();
  return f && f->sharedMesh() ? f->sharedMesh()->SubMeshCount() : 0;
}

// Clamping keeps samples at a map's border from picking up texels of the opposite side.
tw::RenderTexturePtr MakeMap(int side, tw::TextureFormat format, const char* name, tw::FilterMode filter) {
  auto rt = tw::RenderTexture::Create(side, side, 0, format);
  rt->name = name;
  rt->SetFilterMode(filter);
  rt->SetWrapMode(tw::TextureWrapMode::Clamp);
  if (tw::Graphics::HasContext()) rt->Create();  // without a context it is made on first use
  return rt;
}

}  // namespace

tw::Handle<tw::GameObject> PaintTarget::splatObject;

PaintTarget::PaintTarget() {
  Registry().push_back(this);
  splatQueue.reserve(64);
}

// A copy takes the settings only: its maps, materials and queue are its own, made at its set-up.
PaintTarget::PaintTarget(const PaintTarget& o)
    : Component(o),
      paintTextureSize(o.paintTextureSize),
      renderTextureSize(o.renderTextureSize),
      SetupOnStart(o.SetupOnStart),
      PaintAllSplats(o.PaintAllSplats),
      debugTexture(o.debugTexture) {
  // The copy is an object of its own and must enter the list itself, since its destructor will
  // take it out.
  Registry().push_back(this);
  splatQueue.reserve(64);
}

PaintTarget::~PaintTarget() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  ReleaseResources();
}

// This is the live list, not a copy: creating or destroying a target while looping over it
// invalidates the iterators.
const std::vector<PaintTarget*>& PaintTarget::All() { return Registry(); }

void PaintTarget::Start() {
  CheckPaintable();
  if (SetupOnStart) SetupPaint();
}

void PaintTarget::OnDestroy() { ReleaseResources(); }

// Can run more than once, as it does when OnDestroy is followed by the destructor: the first run
// leaves the pointers null and the queue empty, so the next finds nothing to release.
void PaintTarget::ReleaseResources() {
  for (tw::RenderTexturePtr* t :
       {&splatTex, &splatTexAlt, &worldPosTex, &worldPosTexTemp, &worldTangentTex, &worldBinormalTex}) {
    // Released explicitly because the renderer's materials were also given some of these maps, so
    // dropping this pointer alone need not free them.
    if (*t) (*t)->Release();
    t->reset();
  }
  splatTexPick.reset();
  paintBlitMaterial.reset();
  worldPosMaterial.reset();
  worldTangentMaterial.reset();
  worldBinormalMaterial.reset();
  splatQueue.clear();
  setupComplete = false;
}

// Sets validTarget only at the end, after the checks have passed. A material with a shader outside
// "Paint/" ends the check without a warning; a missing renderer or too many materials is logged.
void PaintTarget::CheckPaintable() {
  tw::Renderer* r = gameObject()->GetComponent<tw::Renderer>();
  // Stored before the other checks because SetupPaint depends on it; Start therefore calls this
  // method first.
  paintRenderer = r;
  if (!r) {
    tw::Log::Warning("PaintTarget on " + gameObject()->name + ": the object has no renderer; it cannot be painted");
    return;
  }
  for (const tw::MaterialPtr& m : r->sharedMaterials())
    if (!IsPaintShader(m)) return;
  // Each material is drawn as one submesh in the bake; a material without a submesh has nothing
  // to bake and would draw past the mesh.
  int subs = SubMeshCountOf(*r);
  // Three materials on two submeshes are turned down; two materials on three submeshes pass.
  if (static_cast<int>(r->sharedMaterials().size()) > subs) {
    tw::Log::Warning("PaintTarget on " + gameObject()->name + ": " + std::to_string(r->sharedMaterials().size()) +
                     " materials but " + std::to_string(subs) + " submeshes; it cannot be painted");
    return;
  }
  validTarget = true;
  hasMeshCollider = gameObject()->GetComponent<tw::MeshCollider>() != nullptr;
}

// The order matters: the bake draws through the camera, with the materials, into the textures, so
// it comes last. setupComplete is set after all the steps.
void PaintTarget::SetupPaint() {
  if (!paintRenderer) {
    // Nothing to bind the maps to: the target stays as it is, unpaintable.
    tw::Log::Warning("PaintTarget on " + gameObject()->name + ": set-up skipped, the object has no renderer");
    return;
  }
  CreatePaintCamera();
  CreateMaterials();
  CreateTextures();
  BakeSurfaceTextures();
  setupComplete = true;
}

void PaintTarget::CreatePaintCamera() {
  // One camera serves all targets: the first set-up creates it and later ones find it by name.
  if (tw::GameObject* existing = tw::GameObject::Find("PaintCamera")) {
    paintCamera = existing->GetComponent<tw::Camera>();
    if (!paintCamera) tw::Log::Error("The object named PaintCamera has no camera; painting draws nothing");
    return;
  }
  tw::GameObject* go = tw::GameObject::Create("PaintCamera");
  go->transform()->SetPosition({0, 0, 0});
  go->transform()->SetRotation(tw::Quaternion::identity());
  go->transform()->SetLocalScale({1, 1, 1});
  auto* cam = go->AddComponent<tw::Camera>();
  cam->clearFlags = tw::CameraClearFlags::SolidColor;
  cam->backgroundColor = {0, 0, 0, 0};
  cam->orthographic = true;
  cam->orthographicSize = 1;
  cam->nearClipPlane = 0;
  cam->farClipPlane = 1;
  // "Nothing" names no layer (-1); a mask of -1 would be every layer, so it becomes no layer.
  cam->cullingMask = tw::LayerMask::MaskOfLayer(tw::LayerMask::NameToLayer("Nothing"));
  cam->offscreen = true;
  // Disabled so that it takes no part in normal rendering; BakeSurfaceTextures calls Render on it
  // directly.
  cam->SetEnabled(false);
  paintCamera = cam;
}

void PaintTarget::CreateMaterials() {
  paintBlitMaterial = tw::Material::Create("Hidden/PaintBlit", "PaintBlit");
  worldPosMaterial = tw::Material::Create("Hidden/PaintPos", "PaintPos");
  worldTangentMaterial = tw::Material::Create("Hidden/PaintTangent", "PaintTangent");
  worldBinormalMaterial = tw::Material::Create("Hidden/PaintBinormal", "PaintBinormal");
}

void PaintTarget::CreateTextures() {
  int paint = static_cast<int>(paintTextureSize), baked = static_cast<int>(renderTextureSize);
  splatTex = MakeMap(paint, tw::TextureFormat::RGBA32, "splatTex", tw::FilterMode::Bilinear);
  splatTexAlt = MakeMap(paint, tw::TextureFormat::RGBA32, "splatTexAlt", tw::FilterMode::Bilinear);
  // Positions need a float format, as they can be negative or above 1, which RGBA32 cannot hold.
  // Point filtering keeps a lookup from blending the positions of neighbouring texels that may lie
  // far apart on the surface.
  worldPosTex = MakeMap(baked, tw::TextureFormat::RGBAFloat, "worldPosTex", tw::FilterMode::Point);
  worldPosTexTemp = MakeMap(baked, tw::TextureFormat::RGBAFloat, "worldPosTexTemp", tw::FilterMode::Point);
  worldTangentTex = MakeMap(baked, tw::TextureFormat::RGBA32, "worldTangentTex", tw::FilterMode::Point);
  worldBinormalTex = MakeMap(baked, tw::TextureFormat::RGBA32, "worldBinormalTex", tw::FilterMode::Point);
  tw::Renderer* r = paintRenderer.get();
  if (!r) return;
  auto side = static_cast<float>(paint);
  for (const tw::MaterialPtr& m : r->materials()) {
    if (!m) continue;
    m->SetTexture("_SplatTex", splatTex);
    m->SetTexture("_WorldPosTex", worldPosTex);
    m->SetTexture("_WorldTangentTex", worldTangentTex);
    m->SetTexture("_WorldBinormalTex", worldBinormalTex);
    // The side of the paint maps, not of the baked ones.
    m->SetVector("_SplatTexSize", {side, side, 0, 0});
  }
}

void PaintTarget::BakeSurfaceTextures() {
  // Cleared before the early return below, so the flag afterwards tells of changes made since this
  // call.
  transform()->SetHasChanged(false);
  tw::Renderer* r = paintRenderer.get();
  tw::Camera* cam = paintCamera.get();
  if (!r || !cam || !worldPosTex || !tw::Graphics::HasContext()) return;
  auto buffer = std::make_shared<tw::CommandBuffer>("PaintBake");
  int subs = static_cast<int>(r->sharedMaterials().size());
  const std::pair<tw::RenderTexturePtr, tw::MaterialPtr> blocks[] = {{worldPosTex, worldPosMaterial},
                                                                     {worldTangentTex, worldTangentMaterial},
                                                                     {worldBinormalTex, worldBinormalMaterial}};
  // Each map is cleared and then receives all the submeshes, drawn with the material that belongs
  // to it.
  for (const auto& [target, material] : blocks) {
    buffer->SetRenderTarget(target);
    buffer->ClearRenderTarget(true, true, {0, 0, 0, 0});
    for (int i = 0; i < subs; ++i) buffer->DrawRenderer(r, material, i);
  }
  cam->AddCommandBuffer(tw::CameraEvent::AfterEverything, buffer);
  cam->Render();
  // The camera is shared, so a buffer left on it would be replayed at the next target's bake.
  cam->RemoveAllCommandBuffers();

  auto side = static_cast<float>(renderTextureSize);
  // The blit works on the baked maps here, so it gets their side, unlike the renderer's materials,
  // which get the paint side.
  paintBlitMaterial->SetVector("_SplatTexSize", {side, side, 0, 0});
  // Two dilations spread the positions two texels past each chart's edge.
  tw::Graphics::Blit(worldPosTex, worldPosTexTemp.get(), paintBlitMaterial.get(), 2);
  // The second pass ends in worldPosTex, the map the materials are bound to; the temporary one
  // only avoids reading and writing the same texture.
  tw::Graphics::Blit(worldPosTexTemp, worldPosTex.get(), paintBlitMaterial.get(), 2);

  tw::MaterialPtr first = r->MaterialAt(0);
  if (!first) return;
  // For viewing a map on the object itself: it replaces the main texture of the first material
  // only, and none leaves that texture alone.
  switch (debugTexture) {
    case PaintDebugTexture::splatTex: first->SetMainTexture(splatTex); break;
    case PaintDebugTexture::worldPosTex: first->SetMainTexture(worldPosTex); break;
    case PaintDebugTexture::worldTangentTex: first->SetMainTexture(worldTangentTex); break;
    case PaintDebugTexture::worldBinormalTex: first->SetMainTexture(worldBinormalTex); break;
    case PaintDebugTexture::none: break;
  }
}
