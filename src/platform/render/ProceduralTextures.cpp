/*
 * Fills square or rectangular RGBA32 textures pixel by pixel from simple formulas. Each function
 * creates the texture, writes its pixels and calls Apply last. The pattern loops read the size
 * back from the texture, so the pattern spans its real dimensions.
 */
#include "platform/render/ProceduralTextures.h"

#include <cmath>

namespace tw::ProceduralTextures {

Texture2DPtr Solid(Color c, int size) {
  auto t = Texture2D::Create(size, size, TextureFormat::RGBA32, "solid");
  t->Fill(c);
  t->Apply();
  return t;
}

Texture2DPtr Checker(int size, int cells, Color a, Color b) {
  auto t = Texture2D::Create(size, size, TextureFormat::RGBA32, "checker");
  cells = cells < 1 ? 1 : cells;
  for (int y = 0; y < t->Height(); ++y)
    for (int x = 0; x < t->Width(); ++x) {
      // Integer division picks the cell: with size 8 and 4 cells, x = 3 gives 3 * 4 / 8 = 1.
      int cx = x * cells / t->Width(), cy = y * cells / t->Height();
      t->SetPixel(x, y, (cx + cy) % 2 ? b : a);
    }
  t->Apply();
  return t;
}

Texture2DPtr VerticalGradient(int width, int height, Color bottom, Color top) {
  auto t = Texture2D::Create(width, height, TextureFormat::RGBA32, "gradient");
  t->SetWrapMode(TextureWrapMode::Clamp);
  for (int y = 0; y < t->Height(); ++y) {
    // Dividing by height - 1 makes the last row exactly `top`; a single row would divide by zero
    // and takes `bottom`.
    float f = t->Height() > 1 ? static_cast<float>(y) / (t->Height() - 1) : 0.0f;
    for (int x = 0; x < t->Width(); ++x) t->SetPixel(x, y, Color::Lerp(bottom, top, f));
  }
  t->Apply();
  return t;
}

Texture2DPtr SoftCircle(int size, float hardness) {
  auto t = Texture2D::Create(size, size, TextureFormat::RGBA32, "soft circle");
  t->SetWrapMode(TextureWrapMode::Clamp);
  float h = Mathf::Clamp01(hardness);
  for (int y = 0; y < t->Height(); ++y)
    for (int x = 0; x < t->Width(); ++x) {
      // Samples at pixel centres, so the disc is symmetric: for size 4, x = 0 and x = 3 give -0.75
      // and 0.75.
      float dx = (x + 0.5f) / t->Width() * 2 - 1, dy = (y + 0.5f) / t->Height() * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      // With hardness 0.5, a distance of 0.75 gives 0.5; corners beyond distance 1 are fully
      // transparent.
      float a = d >= 1 ? 0.0f : (d <= h ? 1.0f : 1.0f - (d - h) / (1.0f - h + 1e-6f));
      a = a * a * (3 - 2 * a);  // smooth edge
      t->SetPixel(x, y, Color(1, 1, 1, a));
    }
  t->Apply();
  return t;
}

Texture2DPtr Stripes(int width, int height, int count, Color a, Color b) {
  auto t = Texture2D::Create(width, height, TextureFormat::RGBA32, "stripes");
  count = count < 1 ? 1 : count;
  for (int y = 0; y < t->Height(); ++y) {
    // With height 8 and count 2, rows 0-1 are `a`, 2-3 `b`, 4-5 `a` and 6-7 `b`.
    bool on = (y * count * 2 / t->Height()) % 2 == 0;
    for (int x = 0; x < t->Width(); ++x) t->SetPixel(x, y, on ? a : b);
  }
  t->Apply();
  return t;
}

}  // namespace tw::ProceduralTextures
