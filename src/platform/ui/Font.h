#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Rect.h"

namespace tw {

class Texture2D;

/// A glyph rasterised into a font atlas.
struct AtlasGlyph {
  Rect uv;                               ///< texture coordinates in the atlas (0..1, bottom-up)
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< box relative to the pen on the baseline, y up, pixels
  bool empty = true;
};

/// Glyphs of one font at one pixel size, rasterised when first used into a one-channel texture
/// read as coverage over white (Alpha8). A new glyph uploads only the rectangle it changed.
class FontAtlas {
 public:
  static constexpr int kSize = 1024;
  FontAtlas(const void* fontInfo, int pixelSize);
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;
  ~FontAtlas();

  const AtlasGlyph& Glyph(uint32_t codepoint);
  int PixelSize() const { return pixelSize_; }
  /// Grows when glyphs are added.
  uint64_t Version() const { return version_; }
  /// The atlas as a texture.
  const std::shared_ptr<Texture2D>& GetTexture() { return texture_; }

 private:
  const void* info_;
  int pixelSize_;
  float scale_;
  std::unordered_map<uint32_t, AtlasGlyph> glyphs_;
  std::vector<uint8_t> scratch_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  uint64_t version_ = 1;
  std::shared_ptr<Texture2D> texture_;
};

enum class FontStyle { Normal, Bold };

/// A TrueType font: metrics for layout at any size, and atlases of rasterised glyphs per
/// pixel size. Sizes are em sizes: a font size of 20 maps the font's em square to 20 units.
class Font {
 public:
  /// Loads a .ttf file; nullptr (logged) when it cannot be read or parsed.
  static std::shared_ptr<Font> Load(const std::string& path);
  /// The shipped DejaVu Sans (regular or bold) from the asset folder; a missing file is
  /// logged once and gives nullptr.
  static const std::shared_ptr<Font>& Default(FontStyle style = FontStyle::Normal);

  ~Font();
  const std::string& Name() const { return name_; }

  /// Vertical metrics at `size`: ascent above the baseline (positive), descent below it
  /// (negative), and the gap between lines.
  float Ascent(float size) const;
  float Descent(float size) const;
  float LineGap(float size) const;
  /// Distance from one baseline to the next at `size`.
  float LineHeight(float size) const { return Ascent(size) - Descent(size) + LineGap(size); }
  /// Horizontal advance of a character at `size`, with the kerning toward `next` (0: none).
  float Advance(uint32_t codepoint, uint32_t next, float size) const;
  /// Width of a single line of text (UTF-8) at `size`.
  float LineWidth(const std::string& utf8, float size) const;

  /// The atlas of glyphs rasterised at `pixelSize` (clamped to 1..256).
  FontAtlas& Atlas(int pixelSize);
  /// The smallest of the few atlas sizes kept for scaled text (12, 16, 24, ... 256 pixels) that is
  /// at least `pixelSize`: text of any size draws from one of them, scaled down a little.
  static int ScaledAtlasSize(int pixelSize);
  /// Number of atlases made so far.
  size_t AtlasCount() const { return atlases_.size(); }

 private:
  Font() = default;
  float Scale(float size) const;
  std::string name_;
  std::vector<uint8_t> data_;
  std::shared_ptr<void> info_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  float emScale_ = 1;
  mutable std::unordered_map<uint32_t, int> advances_;
  std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

using FontPtr = std::shared_ptr<Font>;

/// Decodes UTF-8 into code points; bad bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& s);

}  // namespace tw
