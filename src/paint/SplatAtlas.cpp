/*
 * Draws the atlas texel by texel on the CPU. For each tile, Make seeds an Lcg from the tile's
 * index, draws a radius, rim waves and droplets from it, then writes the shape's coverage into
 * alpha. Get runs Make once and returns that same texture from then on.
 */
#include "paint/SplatAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/Mathf.h"

namespace {

// Its own small generator: the atlas is the same in every run, whatever the game's seed.
struct Lcg {
  uint32_t s;
  float Next() {
    s = s * 1664525u + 1013904223u;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and below 1.
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
};

float Smooth(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

tw::Texture2DPtr SplatAtlas::Make() {
  const int side = kTilesPerSide * kTileSize;
  auto tex = tw::Texture2D::Create(side, side, tw::TextureFormat::RGBA32, "splats");
  std::vector<uint8_t> px(static_cast<size_t>(side) * side * 4, 0);
  for (int tile = 0; tile < kTilesPerSide * kTilesPerSide; ++tile) {
    Lcg rng{static_cast<uint32_t>(0x5A17u + tile * 7919u)};
    // A blob with a wavy rim made of a few harmonics, and some droplets around it.
    constexpr int kWaves = 5;
    float amp[kWaves], phase[kWaves];
    for (int k = 0; k < kWaves; ++k) {
      amp[k] = (0.02f + 0.08f * rng.Next()) / static_cast<float>(k + 1) * 1.6f;
      phase[k] = rng.Next() * 6.2831853f;
    }
    float radius = 0.24f + 0.1f * rng.Next();
    // Next stays below 1, so this gives 3 to 7 droplets, within the arrays' 8 entries.
    int drops = 3 + static_cast<int>(rng.Next() * 5);
    float dx[8], dy[8], dr[8];
    for (int d = 0; d < drops; ++d) {
      float a = rng.Next() * 6.2831853f, dist = radius + 0.06f + 0.12f * rng.Next();
      dx[d] = std::cos(a) * dist;
      dy[d] = std::sin(a) * dist;
      dr[d] = 0.015f + 0.035f * rng.Next();
    }
    int tx = tile % kTilesPerSide, ty = tile / kTilesPerSide;
    for (int y = 0; y < kTileSize; ++y)
      for (int x = 0; x < kTileSize; ++x) {
        // Tile-local coordinates from -0.5 to 0.5; a margin keeps the shape off the tile's edge.
        float u = (static_cast<float>(x) + 0.5f) / kTileSize - 0.5f,
              v = (static_cast<float>(y) + 0.5f) / kTileSize - 0.5f;
        float r = std::sqrt(u * u + v * v), ang = std::atan2(v, u);
        float rim = radius;
        // Whole wave counts, 2 to 6 per turn, make the rim meet itself where the angle jumps from
        // pi to -pi.
        for (int k = 0; k < kWaves; ++k) rim += amp[k] * std::sin(ang * static_cast<float>(k + 2) + phase[k]);
        rim = std::min(rim, 0.46f);
        float a = 1.0f - Smooth(rim - 0.02f, rim + 0.01f, r);
        for (int d = 0; d < drops; ++d) {
          float q = std::sqrt((u - dx[d]) * (u - dx[d]) + (v - dy[d]) * (v - dy[d]));
          // A droplet that would come near the tile's edge is left out whole: an offset of 0.46
          // with radius 0.03 reaches 0.49 and is skipped.
          if (std::max(std::fabs(dx[d]), std::fabs(dy[d])) + dr[d] < 0.48f)
            a = std::max(a, 1.0f - Smooth(dr[d] - 0.01f, dr[d] + 0.005f, q));
        }
        // Tile 5 has tx 1 and ty 1, so its first texel is at row 64, column 64, which is byte
        // 65792.
        size_t i = (static_cast<size_t>(ty * kTileSize + y) * side + static_cast<size_t>(tx * kTileSize + x)) * 4;
        px[i] = px[i + 1] = px[i + 2] = 255;
        px[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
      }
  }
  tex->SetPixels32(px);
  tex->SetWrapMode(tw::TextureWrapMode::Clamp);
  tex->Apply();
  return tex;
}

const tw::Texture2DPtr& SplatAtlas::Get() {
  static const tw::Texture2DPtr atlas = Make();
  return atlas;
}
