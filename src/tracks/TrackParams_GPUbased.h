#pragma once
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"
#include "tracks/CanvasQuality.h"

/// GPU canvas settings of a deformable surface; held by reference and possibly shared.
class TrackParams_GPUbased {
 public:
  /// Set-up values of the canvas (read by the scene set-up that makes it).
  bool tvl_GenerateCustomCanvas = false;
  float tvl_CustomCanvasTone = 0.5f;
  /// The blank canvas drawn by `fGPUbased_ClearCanvas`.
  tw::TexturePtr tvl_Canvas;
  /// The periodic repair runs.
  bool tvl_SurfaceRepairShader = false;
  float tvl_SurfaceRepairShaderSpeed = 0.001f;
  /// Seconds between two repair draws; 0.04 or less repairs every frame.
  float tvl_SurfaceRepairShaderInterval = 0.1f;
  /// Drawn over the whole canvas by each repair.
  tw::Texture2DPtr tvl_CanvasRepairCopy;
  /// Optional material through which the repair texture is drawn.
  tw::MaterialPtr tvl_RepairBrushType;
  CanvasQuality tvl_CanvasQuality = CanvasQuality::x1024;
  /// The displacement canvas.
  tw::RenderTexturePtr tvl_RenderTex;
  /// The surface's material; its "_DispTex" texture is what an export writes.
  tw::MaterialPtr tvl_TrackMaterial;
};

using TrackParamsGPUPtr = std::shared_ptr<TrackParams_GPUbased>;
