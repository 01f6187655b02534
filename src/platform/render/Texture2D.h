#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Texture.h"

namespace tw {

/// A texture with its pixels on the CPU. Change pixels with SetPixel(s), then Apply() to
/// upload them. Row 0 is the bottom row, as GL and the screen's pixel coordinates have it.
class Texture2D final : public Texture {
 public:
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, std::string texName = "");
  /// A copy is a new texture with the same pixels.
  Texture2D(const Texture2D& o) = default;

  static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                           std::string texName = "");
  /// Shared 1x1 textures: white (the default of every texture property), black, and a flat normal.
  static const std::shared_ptr<Texture2D>& whiteTexture();
  static const std::shared_ptr<Texture2D>& blackTexture();
  static const std::shared_ptr<Texture2D>& normalTexture();

  Color GetPixel(int x, int y) const;
  /// Bilinear sample at texture coordinates 0..1 (clamped).
  Color GetPixelBilinear(float u, float v) const;
  void SetPixel(int x, int y, Color c);
  /// All pixels, row by row from the bottom.
  std::vector<Color> GetPixels() const;
  /// Every pixel; a wrong count is logged and ignored.
  void SetPixels(const std::vector<Color>& pixels);
  /// 8-bit pixels as bytes r, g, b, a, row by row from the bottom (RGBA32 textures; float ones converted).
  std::vector<uint8_t> GetPixels32() const;
  void SetPixels32(const std::vector<uint8_t>& rgba);
  /// Fills every pixel with one colour.
  void Fill(Color c);
  /// Resizes (pixels cleared to transparent black).
  void Reinitialize(int width, int height);
  /// Marks the pixels changed so the GPU copy is refreshed before the next draw.
  void Apply() {
    ++version_;
    regionSince_ = 0;
  }
  /// Marks only the pixels of x0 <= x < x1, y0 <= y < y1 changed: a GPU copy that was up to date
  /// before is refreshed in that rectangle alone.
  void ApplyRegion(int x0, int y0, int x1, int y1);
  uint64_t Version() const { return version_; }
  /// The rectangle changed since version `since`, when every change since then was a region;
  /// false when the whole texture must go up again.
  bool ChangedRegionSince(uint64_t since, int& x0, int& y0, int& x1, int& y1) const;
  /// Called by the renderer once the GPU copy holds version `v`: the region starts again there.
  void RegionUploaded(uint64_t v) const;

  /// Copies pixels from the bound render target (RenderTexture::active, else the screen):
  /// the rectangle `src` in target pixels lands at (destX, destY). Needs the GL context.
  void ReadPixels(const Rect& src, int destX, int destY);

  /// PNG file bytes (8-bit RGBA, top row first as image files have it).
  std::vector<uint8_t> EncodeToPNG() const;

  /// Raw storage: 4 bytes per pixel for RGBA32, 1 for R8 and Alpha8, 4 floats for RGBAFloat.
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  /// The bytes to write in place (then ApplyRegion or Apply).
  std::vector<uint8_t>& MutableBytes() { return bytes_; }
  const std::vector<float>& Floats() const { return floats_; }

 private:
  std::vector<uint8_t> bytes_;
  std::vector<float> floats_;
  uint64_t version_ = 1;
  // The rectangle changed since version regionSince_ (0: none to go by).
  mutable uint64_t regionSince_ = 0;
  mutable int rx0_ = 0, ry0_ = 0, rx1_ = 0, ry1_ = 0;
};

using Texture2DPtr = std::shared_ptr<Texture2D>;

/// Writes 8-bit RGBA pixels (bottom row first) as a PNG file, replacing the file only once the
/// new one is whole (see OutputFile::Replace); false (logged with the reason) on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);

}  // namespace tw
