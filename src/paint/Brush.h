#pragma once
#include "platform/math/Vector4.h"
#include "platform/render/Texture.h"

/// What a splat looks like: a tile of a splat atlas, its size and the paint channel it goes into.
/// Edited on the object that holds it (painters, the paint controller).
struct Brush {
  /// The splat atlas: `splatsX` columns by `splatsY` rows of equal tiles.
  tw::TexturePtr splatTexture;
  int splatsX = 1;
  int splatsY = 1;
  /// Tile to use: -1 a random tile for every splat; 0 up to splatsX * splatsY - 1 that tile.
  int splatIndex = -1;
  /// Size factor of a splat; also the radius of the sphere sweep of ray-cast painting.
  float splatScale = 1.0f;
  float splatRandomScaleMin = 1.0f;
  float splatRandomScaleMax = 1.0f;
  /// Carried with the brush; no painting operation applies them.
  float splatRotation = 0.0f;
  float splatRandomRotation = 180.0f;
  /// 0 red, 1 green, 2 blue, 3 alpha; any other value erases.
  int splatChannel = 0;

  /// Tile scale and offset in the atlas (scale x, scale y, offset x, offset y). An index at or
  /// past the tile count, or below -1, is set back to 0. Tile counts below 1 count as 1.
  tw::Vector4 GetTileScaleBias();
  /// One in the channel painted, zero elsewhere; all zero (erase) for any other channel.
  tw::Vector4 GetChannelMask() const;
};
