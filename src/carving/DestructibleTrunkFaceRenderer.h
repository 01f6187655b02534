#pragma once
#include <vector>

#include "carving/ClipMode.h"
#include "platform/math/Vector4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Component.h"

/// Owns the mask texture of a carvable trunk's face: one channel, white where material is
/// present, `kTexelsPerUnit` texels to a unit of the face. The digs of a frame are queued and
/// painted into it together in LateUpdate, before the frame is drawn; the face material samples
/// it as "_MaskTex". Masks let go of (a new attempt's level) are kept for the next trunk of
/// the same size.
class DestructibleTrunkFaceRenderer final : public tw::Component {
  TW_COMPONENT(DestructibleTrunkFaceRenderer)

 public:
  static constexpr int kTexelsPerUnit = 64;
  static constexpr int kMaxSide = 1024;

  tw::RenderTexturePtr renderTexture;
  /// Passes 0 and 1 mark the brush area carved away, 2 and 3 material present again.
  tw::MaterialPtr brushMaterial;

  /// The mask, made (or taken from the kept ones, and cleared to white) on first use, single
  /// channel and without depth, sized for a face of `faceWidth` x `faceHeight` units (rounded
  /// up to 16 texels, at most kMaxSide a side).
  tw::RenderTexturePtr GetRenderTexture(float faceWidth, float faceHeight);
  /// The mask's size in texels for a face of that size.
  static void MaskSize(float faceWidth, float faceHeight, int& width, int& height);
  /// Queues a brush mesh (vertex x, y = world x, z) for the mask of the face at (ox, oy) of
  /// size (sx, sy): passes 0 and 1 for Sub, 2 and 3 for Add. The mesh is copied as it is now.
  void DrawBrushInTrunkSpace(const tw::MeshPtr& mesh, float ox, float oy, float sx, float sy, ClipMode mode);
  /// Paints the queued brushes, in order, one draw per run of the same mode. The active
  /// target is kept.
  void PaintQueued();
  /// Number of brushes waiting for PaintQueued.
  size_t QueuedBrushes() const { return queuedBrushes; }
  void LateUpdate() override { PaintQueued(); }
  /// Lets go of the mask: it is kept, with its graphics memory, for the next trunk of its size.
  void TexRelease();
  void OnDestroy() override { TexRelease(); }
  /// Lets go of the masks of every face renderer under `root` (or `root` itself), in the order
  /// they were made, as TexRelease on each would.
  static void ReleaseMasksUnder(const tw::Transform* root);
  /// Every face renderer of the world that holds a mask now.
  static std::vector<DestructibleTrunkFaceRenderer*> HoldingMasks();
  /// Frees the graphics memory of every kept mask.
  static void ReleaseKeptMasks();
  static size_t KeptMasks();

 private:
  void ClearToWhite();
  /// TexRelease but for leaving the world's list of faces holding a mask; true if it held one.
  bool LetGoOfMask();
  struct Batch {
    ClipMode mode;
    tw::Vector4 scaleOffset;
    std::vector<tw::Vector3> vertices;
    std::vector<uint32_t> triangles;
  };
  std::vector<Batch> queued;
  size_t queuedBrushes = 0;
  tw::MeshPtr batchMesh;
  bool pendingClear = false;  ///< made while no GL context was current: cleared at the first draw
  bool warnedNoMaterial = false;
};
