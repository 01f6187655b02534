/*
 * Every shape builder passes Make a formula, which Make samples once at each pixel centre and
 * turns into a grey height plus alpha. Formulas work in 0..1 coordinates, so a shape keeps its
 * proportions at whatever size is asked for. The blank canvas goes round Make and is filled
 * directly with the grey that depth 0 would give. No state is kept between calls; each one returns
 * a new texture.
 */
#include "game/TrackGraphics.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace TrackGraphics {

namespace {

// Eases from 0 at e0 to 1 at e1; the two must differ, as their gap is the divisor.
float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

/// Fills a texture from `fn(u, v, depth, cover)`: depth 1 the deepest (-1 the highest), cover
/// 0..1 the alpha.
tw::Texture2DPtr Make(int size, const char* name, const std::function<void(float, float, float&, float&)>& fn) {
  auto t = tw::Texture2D::Create(size, size, tw::TextureFormat::RGBA32, name);
  t->SetWrapMode(tw::TextureWrapMode::Clamp);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = (x + 0.5f) / size, v = (y + 0.5f) / size, depth = 0, cover = 0;
      fn(u, v, depth, cover);
      // Depth 1 becomes 0, depth 0 becomes 0.5 and depth -1 becomes 1.
      float h = std::clamp(0.5f - 0.5f * depth, 0.0f, 1.0f);
      t->SetPixel(x, y, {h, h, h, std::clamp(cover, 0.0f, 1.0f)});
    }
  t->Apply();
  return t;
}

}  // namespace

tw::Texture2DPtr TyreTracks(int size) {
  return Make(size, "tyre tracks", [](float u, float v, float& depth, float& cover) {
    // Two bands across u, each 0.28 wide, ribbed along v.
    float band = std::min(std::fabs(u - 0.27f), std::fabs(u - 0.73f));
    float inside = 1 - Smooth(0.10f, 0.16f, band);
    float rib = 0.5f + 0.5f * std::cos(v * 6.2831853f * 4);
    float ends = 1 - Smooth(0.40f, 0.5f, std::fabs(v - 0.5f));
    depth = 0.55f + 0.45f * rib;
    cover = inside * ends;
  });
}

tw::Texture2DPtr Footprint(int size) {
  return Make(size, "footprint", [](float u, float v, float& depth, float& cover) {
    float sole = std::hypot((u - 0.5f) / 0.22f, (v - 0.62f) / 0.30f);
    float heel = std::hypot((u - 0.5f) / 0.17f, (v - 0.2f) / 0.14f);
    // Both ellipses have distance 1 on their outline, so the smaller distance joins them into one
    // print.
    float d = std::min(sole, heel);
    cover = 1 - Smooth(0.8f, 1.0f, d);
    depth = 0.6f + 0.4f * (1 - d * d);
  });
}

tw::Texture2DPtr Dent(int size) {
  return Make(size, "dent", [](float u, float v, float& depth, float& cover) {
    float r = std::hypot(u - 0.5f, v - 0.5f) / 0.5f;
    cover = 1 - Smooth(0.7f, 1.0f, r);
    depth = std::max(0.0f, 1 - r * r);
  });
}

tw::Texture2DPtr Crater(int size) {
  // At the centre depth is about 0.6, height 0.2; at r 0.7 the hollow has ended and the rim's -0.8
  // gives height 0.9.
  return Make(size, "crater", [](float u, float v, float& depth, float& cover) {
    float r = std::hypot(u - 0.5f, v - 0.5f) / 0.5f;
    cover = 1 - Smooth(0.85f, 1.0f, r);
    // A hollow in the middle, a raised rim at 0.7 of the radius.
    depth = 0.6f * (1 - Smooth(0.0f, 0.55f, r)) - 0.8f * std::exp(-std::pow((r - 0.7f) / 0.12f, 2.0f));
  });
}

tw::Texture2DPtr Splash(int size) {
  return Make(size, "splash", [](float u, float v, float& depth, float& cover) {
    float r = std::hypot(u - 0.5f, v - 0.5f) / 0.5f;
    cover = (1 - Smooth(0.3f, 1.0f, r)) * 0.8f;
    depth = 0.5f;
  });
}

tw::Texture2DPtr Blank() {
  auto t = tw::Texture2D::Create(4, 4, tw::TextureFormat::RGBA32, "blank canvas");
  t->Fill({0.5f, 0.5f, 0.5f, 1});
  t->Apply();
  return t;
}

}  // namespace TrackGraphics
