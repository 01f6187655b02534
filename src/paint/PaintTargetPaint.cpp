// The painting side of a paint target: the splat queue and its batches, the static painting
// operations, clearing and the colour pick.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "paint/PaintTarget.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Graphics.h"
#include "platform/scene/GameObject.h"

namespace {

// Property names as strings made once: a batch builds no text.
const std::string kSplatTexSize = "_SplatTexSize";
// Entry i of this array and of the next two describes the same splat, so a batch fills all three
// at one index.
const std::string kSplatMatrix = "_SplatMatrix";
const std::string kSplatScaleBias = "_SplatScaleBias";
const std::string kSplatChannelMask = "_SplatChannelMask";
const std::string kTotalSplats = "_TotalSplats";
const std::string kWorldPosTex = "_WorldPosTex";
const std::string kWorldTangentTex = "_WorldTangentTex";
const std::string kWorldBinormalTex = "_WorldBinormalTex";
const std::string kLastSplatTex = "_LastSplatTex";
const std::string kSplatTex = "_SplatTex";
const std::string kSplatColor1 = "_SplatColor1";
const std::string kSplatColor2 = "_SplatColor2";

constexpr float kPaintReach = 10000.0f;
const tw::Color kBlack{0, 0, 0, 1};

PaintTarget* TargetOn(tw::GameObject* go) { return go ? go->GetComponent<PaintTarget>() : nullptr; }

}  // namespace

// With PaintAllSplats, 25 waiting splats of one atlas go out in this frame as batches of 10, 10
// and 5; otherwise 10 go now and 15 stay for later frames.
void PaintTarget::LateUpdate() {
  if (PaintAllSplats) {
    while (!splatQueue.empty()) {
      size_t before = splatQueue.size();
      PaintSplatBatch();
      if (splatQueue.size() == before) break;  // an invalid target never drains
    }
  } else {
    PaintSplatBatch();
  }
}

// Drops the new splat, not the oldest, when the queue is full. The next splat accepted lowers the
// flag again, so each spell of overflow logs one message.
void PaintTarget::PaintSplat(const Splat& splat) {
  if (splatQueue.size() >= kMaxQueuedSplats) {
    if (!queueFullLogged_)
      tw::Log::Warning("PaintTarget on " + gameObject()->name + ": " + std::to_string(kMaxQueuedSplats) +
                       " splats are waiting; further splats are dropped until they are drawn");
    queueFullLogged_ = true;
    return;
  }
  queueFullLogged_ = false;
  splatQueue.push_back(splat);
}

// Turns a contact into a self-contained Splat by placing the shared projector and reading its
// matrix. Nothing is drawn here; PaintSplatBatch does that later.
void PaintTarget::PaintObject(PaintTarget* target, tw::Vector3 point, tw::Vector3 normal, Brush& brush,
                              tw::Quaternion rotation) {
  if (!target || target->IsDestroyed() || !target->validTarget) return;
  if (!splatObject) {
    tw::GameObject* go = tw::GameObject::Create("splatObject");
    splatObject = go;
  }
  tw::Transform* projector = splatObject->transform();
  // The projector is first turned up along the normal; the given rotation then takes its place,
  // so splats come out as the caller asks. The shader picks the projection axis from the surface.
  tw::Vector3 forward = tw::Vector3::Cross(normal, tw::Vector3::up());
  // A normal straight up or down makes the cross product zero, which gives no direction to look
  // along, so identity stands in.
  tw::Quaternion facing =
      forward.Magnitude() > 0.0001f ? tw::Quaternion::LookRotation(forward, normal) : tw::Quaternion::identity();
  projector->SetPositionAndRotation(point, facing);
  projector->SetRotation(rotation);
  // A random range of 0.5 to 1 with a splatScale of 2 gives a scale between 1 and 2, the same on
  // all three axes.
  float s = tw::Random::Range(brush.splatRandomScaleMin, brush.splatRandomScaleMax) * brush.splatScale;
  projector->SetLocalScale({s, s, s});

  Splat splat;
  // Taken now because the projector is shared: the next splat moves it, perhaps before this one is
  // drawn.
  splat.splatMatrix = projector->WorldToLocalMatrix();
  splat.channelMask = brush.GetChannelMask();
  splat.scaleBias = brush.GetTileScaleBias();
  splat.splatTexture = brush.splatTexture;
  target->PaintSplat(splat);
}

void PaintTarget::PaintRay(const tw::Ray& ray, Brush& brush) { PaintRaycast(ray, brush); }

void PaintTarget::PaintLine(tw::Vector3 start, tw::Vector3 end, Brush& brush) {
  PaintRaycast(tw::Ray(start, (end - start).Normalized()), brush);
}

void PaintTarget::PaintCursor(Brush& brush) {
  tw::Camera* cam = tw::Camera::Main();
  if (!cam) {
    tw::Log::Info("Warning: No Main Camera tagged");
    return;
  }
  PaintRaycast(cam->ScreenPointToRay(tw::Input::MousePosition()), brush);
}

// The ray finds the centre, then a sphere cast with the brush's scale as radius finds the targets.
// Each entry with a target queues its own splat, so a target listed twice gets two.
void PaintTarget::PaintRaycast(const tw::Ray& ray, Brush& brush) {
  tw::RaycastHit hit;
  if (!tw::Physics::Raycast(ray, hit, kPaintReach)) return;
  // Every paint target within the brush's reach of the hit takes the splat, centred on the hit.
  std::vector<tw::RaycastHit> touched = tw::Physics::SphereCastAll(tw::Ray(hit.point, ray.direction), brush.splatScale);
  for (const tw::RaycastHit& t : touched)
    if (PaintTarget* target = TargetOn(t.gameObject()))
      PaintObject(target, hit.point, t.normal, brush, tw::Quaternion::identity());
}

void PaintTarget::BindSplatTexture(const tw::RenderTexturePtr& current) {
  tw::Renderer* r = paintRenderer.get();
  if (!r) return;
  // Slot by slot: the list of materials() would be a new vector every batch.
  for (int i = 0; i < static_cast<int>(r->sharedMaterials().size()); ++i)
    if (tw::MaterialPtr m = r->MaterialAt(i)) m->SetTexture(kSplatTex, current);
}

// Takes up to kSplatsPerBatch splats that share the front splat's atlas, since a blit has a single
// source texture. With atlases A, B, A waiting, the first call takes both A splats and leaves B,
// so splats of different atlases may be drawn out of order.
void PaintTarget::PaintSplatBatch() {
  if (!validTarget || splatQueue.empty()) return;
  pickDirty = true;
  if (!setupComplete) SetupPaint();
  if (!setupComplete) {
    splatQueue.clear();  // no renderer to paint: nothing will ever draw these
    return;
  }
  // Splats are projected in world space, so the baked positions and frames must match where the
  // object stands now.
  if (transform()->HasChanged()) BakeSurfaceTextures();

  // The whole arrays are uploaded below, so entries left by a fuller earlier batch are wiped
  // first.
  batchMatrices_.fill(tw::Matrix4x4::zero());
  batchScaleBias_.fill({});
  batchChannelMask_.fill({});
  tw::TexturePtr atlas = splatQueue.front().splatTexture;
  int c = 0;
  for (size_t p = 0; c < kSplatsPerBatch && p < splatQueue.size();) {
    const Splat& s = splatQueue[p];
    if (s.splatTexture != atlas) {
      ++p;
      continue;
    }
    batchMatrices_[static_cast<size_t>(c)] = s.splatMatrix;
    batchScaleBias_[static_cast<size_t>(c)] = s.scaleBias;
    batchChannelMask_[static_cast<size_t>(c)] = s.channelMask;
    // Erasing moves the next splat into position p, so p stays where it is; advancing it would
    // skip one.
    splatQueue.erase(splatQueue.begin() + static_cast<std::ptrdiff_t>(p));
    ++c;
  }
  // Without a GL context (a headless run that does not draw) the batch is taken off the queue
  // and not drawn.
  if (!tw::Graphics::HasContext()) return;

  auto side = static_cast<float>(paintTextureSize);
  tw::Material& m = *paintBlitMaterial;
  m.SetVector(kSplatTexSize, {side, side, 0, 0});
  m.SetMatrixArray(kSplatMatrix, std::span<const tw::Matrix4x4>(batchMatrices_));
  m.SetVectorArray(kSplatScaleBias, std::span<const tw::Vector4>(batchScaleBias_));
  m.SetVectorArray(kSplatChannelMask, std::span<const tw::Vector4>(batchChannelMask_));
  m.SetInt(kTotalSplats, c);
  m.SetTexture(kWorldPosTex, worldPosTex);
  // The projection picks its axis from the surface's frame.
  m.SetTexture(kWorldTangentTex, worldTangentTex);
  m.SetTexture(kWorldBinormalTex, worldBinormalTex);
  // A missing atlas draws as a full white tile, as the blit's default source.
  tw::TexturePtr source = atlas ? atlas : tw::TexturePtr(tw::Texture2D::whiteTexture());
  // The two maps swap roles on each drawn batch, because a shader cannot reliably read the texture
  // it is drawing into. Starting from false, the first batch reads splatTex and writes
  // splatTexAlt, and the second does the reverse. The materials are then pointed at the map just
  // written.
  if (pingPong) {
    m.SetTexture(kLastSplatTex, splatTexAlt);
    tw::Graphics::Blit(source, splatTex.get(), &m, 0);
    BindSplatTexture(splatTex);
    pingPong = false;
  } else {
    m.SetTexture(kLastSplatTex, splatTex);
    tw::Graphics::Blit(source, splatTexAlt.get(), &m, 0);
    BindSplatTexture(splatTexAlt);
    pingPong = true;
  }
}

// Both maps are cleared because the next batch starts from whichever was written last. Splats
// still in the queue are kept for a later batch.
void PaintTarget::ClearPaint() {
  if (!setupComplete) return;
  tw::Camera* cam = paintCamera.get();
  if (cam && tw::Graphics::HasContext()) {
    auto buffer = std::make_shared<tw::CommandBuffer>("PaintClear");
    buffer->SetRenderTarget(splatTex);
    buffer->ClearRenderTarget(true, true, {0, 0, 0, 0});
    buffer->SetRenderTarget(splatTexAlt);
    buffer->ClearRenderTarget(true, true, {0, 0, 0, 0});
    cam->AddCommandBuffer(tw::CameraEvent::AfterEverything, buffer);
    // The buffer runs during this render. It is removed right after, or the next render of the
    // shared paint camera would wipe the maps again.
    cam->Render();
    cam->RemoveAllCommandBuffers();
  }
  // The pick copy shows the paint before the clear: the next pick reads the maps again.
  pickDirty = true;
}

void PaintTarget::ClearAllPaint() {
  std::vector<PaintTarget*> targets = All();
  for (PaintTarget* t : targets)
    if (!t->IsDestroyed() && t->gameObject() && t->gameObject()->ActiveInHierarchy() && t->validTarget) t->ClearPaint();
}

// Copies the splat map from the GPU into splatTexPick, where single texels can be read. Reading
// back is slow, so picks made between two batches share one copy through pickDirty.
void PaintTarget::CaptureSplatMap(PaintTarget* target, tw::RenderTexture* texture) {
  if (!target->validTarget || !target->pickDirty || !target->hasMeshCollider || !texture) return;
  if (!tw::Graphics::HasContext()) return;
  int side = static_cast<int>(target->paintTextureSize);
  if (!target->splatTexPick)
    target->splatTexPick = tw::Texture2D::Create(side, side, tw::TextureFormat::RGBA32, "splatTexPick");
  tw::RenderTexture* previous = tw::RenderTexture::active();
  // ReadPixels reads from the active render texture, so the map is made active for the copy and
  // the previous one is put back afterwards.
  tw::RenderTexture::SetActive(texture);
  int w = std::min(texture->Width(), target->splatTexPick->Width()),
      h = std::min(texture->Height(), target->splatTexPick->Height());
  target->splatTexPick->ReadPixels({0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
  target->splatTexPick->Apply();
  tw::RenderTexture::SetActive(previous);
  target->pickDirty = false;
}

// Writes uv only on success. A negative triangle index gives no triangle to take coordinates from,
// and the mesh must have one second coordinate per vertex.
bool PaintTarget::HitSecondTexCoord(const tw::RaycastHit& hit, tw::Vector2& uv) {
  tw::GameObject* go = hit.gameObject();
  auto* mc = go ? go->GetComponent<tw::MeshCollider>() : nullptr;
  if (!mc || !mc->SharedMesh() || hit.triangleIndex < 0) return false;
  const tw::Mesh& mesh = *mc->SharedMesh();
  if (mesh.UV2().size() != mesh.Vertices().size()) return false;
  uv = hit.textureCoord2;
  return true;
}

// May set target even when the result is false, so callers use the outputs only after true.
bool PaintTarget::PickTexel(const tw::Ray& ray, PaintTarget*& target, tw::Color& texel) {
  tw::RaycastHit hit;
  if (!tw::Physics::Raycast(ray, hit, kPaintReach)) return false;
  target = TargetOn(hit.gameObject());
  if (!target || !target->validTarget || !target->hasMeshCollider) return false;
  tw::Renderer* r = target->paintRenderer.get();
  tw::MaterialPtr first = r ? r->MaterialAt(0) : nullptr;
  if (!first) return false;
  // The current map is taken from the first material, where BindSplatTexture put it, instead of
  // being worked out from pingPong.
  auto current = std::dynamic_pointer_cast<tw::RenderTexture>(first->GetTexture(kSplatTex));
  if (!current) return false;
  CaptureSplatMap(target, current.get());
  if (!target->splatTexPick) return false;
  tw::Vector2 uv;
  if (!HitSecondTexCoord(hit, uv)) return false;
  // A hit on the far edge (coordinate 1.0) reads the last texel, not one past it.
  int w = target->splatTexPick->Width(), h = target->splatTexPick->Height();
  // At width 256, coordinate 0.5 gives texel 128, while 1.0 gives 256 and is clamped to 255.
  int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(w)), 0, w - 1);
  int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(h)), 0, h - 1);
  texel = target->splatTexPick->GetPixel(x, y);
  return true;
}

// Green is tested first, so where red and green both exceed 0.5 the second colour wins. Paint in
// blue or alpha alone gives black.
tw::Color PaintTarget::RayColor(const tw::Ray& ray) {
  PaintTarget* target = nullptr;
  tw::Color texel;
  if (!PickTexel(ray, target, texel)) return kBlack;
  tw::MaterialPtr first = target->paintRenderer->MaterialAt(0);
  tw::Color c1 = first->GetColor(kSplatColor1), c2 = first->GetColor(kSplatColor2);
  if (texel.g > 0.5f) return c2;
  if (texel.r > 0.5f) return c1;
  return kBlack;
}

// Tests from the highest channel down: a texel with red 0.9 and blue 0.6 gives 2. A value of
// exactly 0.5 counts as unpainted.
int PaintTarget::RayChannel(const tw::Ray& ray) {
  PaintTarget* target = nullptr;
  tw::Color texel;
  if (!PickTexel(ray, target, texel)) return -1;
  if (texel.a > 0.5f) return 3;
  if (texel.b > 0.5f) return 2;
  if (texel.g > 0.5f) return 1;
  if (texel.r > 0.5f) return 0;
  return -1;
}

tw::Color PaintTarget::CursorColor() {
  tw::Camera* cam = tw::Camera::Main();
  if (!cam) {
    tw::Log::Info("Warning: No Main Camera tagged");
    return kBlack;
  }
  return RayColor(cam->ScreenPointToRay(tw::Input::MousePosition()));
}

int PaintTarget::CursorChannel() {
  tw::Camera* cam = tw::Camera::Main();
  if (!cam) {
    tw::Log::Info("Warning: No Main Camera tagged");
    return -1;
  }
  return RayChannel(cam->ScreenPointToRay(tw::Input::MousePosition()));
}
