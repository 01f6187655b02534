#pragma once
#include "platform/render/Texture2D.h"

/// The built-in texture "splats": a 4 x 4 atlas of splat shapes (white, the shape in alpha),
/// made by the program the first time it is asked for and shared afterwards.
class SplatAtlas {
 public:
  static constexpr int kTilesPerSide = 4;
  static constexpr int kTileSize = 64;
  static const tw::Texture2DPtr& Get();
  /// Makes a fresh atlas (the shared one is made by this once).
  static tw::Texture2DPtr Make();
};
