#pragma once
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector4.h"
#include "platform/render/Texture.h"

/// One splat waiting on a paint target: where it lies, which channel and which atlas tile.
struct Splat {
  /// World-to-local transform of the splat projector as it was placed.
  tw::Matrix4x4 splatMatrix;
  tw::Vector4 channelMask;
  tw::Vector4 scaleBias;
  /// The atlas of the brush it was made with; splats with the same atlas share a batch. Kept
  /// here rather than a reference to the brush, which may go with its painter before the batch.
  tw::TexturePtr splatTexture;
};
