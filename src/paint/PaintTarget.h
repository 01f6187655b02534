#pragma once
#include <array>
#include <vector>

#include "paint/Brush.h"
#include "paint/Splat.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace tw {
struct RaycastHit;
}

/// Side in texels of a paint target's maps.
enum class PaintTextureSize {
  Texture64x64 = 64,
  Texture128x128 = 128,
  Texture256x256 = 256,
  Texture512x512 = 512,
  Texture1024x1024 = 1024,
  Texture2048x2048 = 2048,
  Texture4096x4096 = 4096
};

/// Internal texture a target shows on its object after each bake, for looking at the bake.
enum class PaintDebugTexture { none = 0, splatTex = 1, worldPosTex = 2, worldTangentTex = 3, worldBinormalTex = 4 };

/// Makes its object paintable: splats are drawn on the GPU into two splat maps laid out by the
/// mesh's second texture coordinates (four paint layers, one per channel), which the object's
/// "Paint/" materials show. The world position, tangent and binormal of every texel are baked
/// through the shared off-screen paint camera, again whenever the object has moved.
class PaintTarget final : public tw::Component {
  TW_COMPONENT(PaintTarget)

 public:
  PaintTarget();
  PaintTarget(const PaintTarget& o);
  ~PaintTarget() override;

  PaintTextureSize paintTextureSize = PaintTextureSize::Texture256x256;
  PaintTextureSize renderTextureSize = PaintTextureSize::Texture256x256;
  bool SetupOnStart = false;
  bool PaintAllSplats = false;
  PaintDebugTexture debugTexture = PaintDebugTexture::none;

  tw::Handle<tw::Camera> paintCamera;
  tw::RenderTexturePtr splatTex;
  tw::RenderTexturePtr splatTexAlt;
  tw::Texture2DPtr splatTexPick;
  bool pickDirty = true;
  bool validTarget = false;
  bool hasMeshCollider = false;
  tw::RenderTexturePtr worldPosTex;
  tw::RenderTexturePtr worldPosTexTemp;
  tw::RenderTexturePtr worldTangentTex;
  tw::RenderTexturePtr worldBinormalTex;
  std::vector<Splat> splatQueue;
  bool pingPong = false;
  bool setupComplete = false;
  tw::Handle<tw::Renderer> paintRenderer;
  tw::MaterialPtr paintBlitMaterial;
  tw::MaterialPtr worldPosMaterial;
  tw::MaterialPtr worldTangentMaterial;
  tw::MaterialPtr worldBinormalMaterial;

  /// The hidden splat projector shared by every target; made by the first splat of a scene.
  static tw::Handle<tw::GameObject> splatObject;

  /// Splats a queue holds at most; more are dropped (with one message) until it drains, so a
  /// target that is not drawing (switched off, no GL context) never grows without bound.
  static constexpr size_t kMaxQueuedSplats = 1024;
  /// Splats drawn in one pass.
  static constexpr int kSplatsPerBatch = 10;

  void Start() override;
  /// Runs the queue once per frame: one batch, or every batch with PaintAllSplats.
  void LateUpdate() override;
  /// Releases every render texture and material the target made.
  void OnDestroy() override;

  /// Takes the renderer and decides whether the object can be painted (start only).
  void CheckPaintable();
  /// Paint camera, materials, textures and the first bake.
  void SetupPaint();
  void CreatePaintCamera();
  void CreateMaterials();
  void CreateTextures();
  /// Bakes world position, tangent and binormal by second texture coordinate.
  void BakeSurfaceTextures();

  /// Queues one splat on `target` at `point` (nothing for a missing or unpaintable target).
  static void PaintObject(PaintTarget* target, tw::Vector3 point, tw::Vector3 normal, Brush& brush,
                          tw::Quaternion rotation);
  /// Ray-cast painting with spread along `ray`.
  static void PaintRay(const tw::Ray& ray, Brush& brush);
  /// Ray-cast painting from `start` toward `end` (the end gives only the direction).
  static void PaintLine(tw::Vector3 start, tw::Vector3 end, Brush& brush);
  /// Ray-cast painting along the main camera's ray through the mouse.
  static void PaintCursor(Brush& brush);
  /// Appends a splat to the queue (PaintObject's last step).
  void PaintSplat(const Splat& splat);
  /// Empties both splat maps (nothing before set-up).
  void ClearPaint();
  /// ClearPaint on every valid target on an active object.
  static void ClearAllPaint();
  /// The paint colour (or black) and the painted channel (or -1) under the mouse or along a ray.
  static tw::Color CursorColor();
  static int CursorChannel();
  static tw::Color RayColor(const tw::Ray& ray);
  static int RayChannel(const tw::Ray& ray);

  /// Second texture coordinates of a hit on a mesh collider; false for other colliders or a
  /// mesh without them.
  static bool HitSecondTexCoord(const tw::RaycastHit& hit, tw::Vector2& uv);
  /// Every target alive (valid or not), in creation order.
  static const std::vector<PaintTarget*>& All();

 private:
  void PaintSplatBatch();
  static void CaptureSplatMap(PaintTarget* target, tw::RenderTexture* texture);
  static void PaintRaycast(const tw::Ray& ray, Brush& brush);
  /// What a colour pick and a channel pick share: the texel of the current splat map under the ray.
  static bool PickTexel(const tw::Ray& ray, PaintTarget*& target, tw::Color& texel);
  void BindSplatTexture(const tw::RenderTexturePtr& current);
  void ReleaseResources();

  // Batch arrays, kept so that a batch allocates nothing.
  std::array<tw::Matrix4x4, kSplatsPerBatch> batchMatrices_{};
  std::array<tw::Vector4, kSplatsPerBatch> batchScaleBias_{};
  std::array<tw::Vector4, kSplatsPerBatch> batchChannelMask_{};
  bool queueFullLogged_ = false;
};
