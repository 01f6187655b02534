#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/Object.h"

namespace tw {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

/// Pixel layout of a texture: 8-bit RGBA, 32-bit float RGBA, or one byte a pixel read as red
/// (R8: masks; green and blue 0, alpha 1) or as alpha over white (Alpha8: font coverage).
enum class TextureFormat { RGBA32, RGBAFloat, R8, Alpha8 };

/// True for the formats of one byte a pixel.
inline bool IsSingleChannel(TextureFormat f) { return f == TextureFormat::R8 || f == TextureFormat::Alpha8; }

/// Base of every texture: size, sampling and a version that grows when the GPU copy is stale.
/// Textures are shared assets held by std::shared_ptr.
class Texture : public Object {
 public:
  std::string name;

  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureFormat Format() const { return format_; }

  FilterMode filterMode() const { return filter_; }
  void SetFilterMode(FilterMode f) {
    filter_ = f;
    ++samplerVersion_;
  }
  TextureWrapMode wrapMode() const { return wrap_; }
  void SetWrapMode(TextureWrapMode w) {
    wrap_ = w;
    ++samplerVersion_;
  }
  /// Grows when filter or wrap change.
  uint64_t SamplerVersion() const { return samplerVersion_; }

 protected:
  Texture() = default;
  Texture(const Texture&) = default;
  int width_ = 0, height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
  FilterMode filter_ = FilterMode::Bilinear;
  TextureWrapMode wrap_ = TextureWrapMode::Repeat;
  uint64_t samplerVersion_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace tw
