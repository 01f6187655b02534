/*
 * Holds a texture's pixels in main memory, as bytes or floats depending on the format, and
 * converts them to and from colours, RGBA bytes and PNG. Rows run from the bottom up, and are
 * flipped when a PNG is written. Writing pixels does not raise the version; `ApplyRegion` does,
 * and it also gathers a changed rectangle. An uploader asks for that rectangle with
 * `ChangedRegionSince` and confirms with `RegionUploaded`, which starts a new one.
 */
#include "platform/render/Texture2D.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/OutputFile.h"

namespace tw {

namespace {
// Adding 0.5 rounds to nearest instead of cutting off: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives
// 255.5, cut to 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, std::string texName) {
  name = std::move(texName);
  format_ = format;
  Reinitialize(width, height);
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, std::string texName) {
  return std::make_shared<Texture2D>(width, height, format, std::move(texName));
}

namespace {
std::shared_ptr<Texture2D> OnePixel(Color c, const char* n) {
  auto t = Texture2D::Create(1, 1, TextureFormat::RGBA32, n);
  t->Fill(c);
  return t;
}
}  // namespace

// Built on first call and then shared by every caller, so painting on it would change it for all
// of them.
const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
  static auto t = OnePixel(Color::white(), "white");
  return t;
}
const std::shared_ptr<Texture2D>& Texture2D::blackTexture() {
  static auto t = OnePixel(Color::black(), "black");
  return t;
}
const std::shared_ptr<Texture2D>& Texture2D::normalTexture() {
  // The flat normal: mapping each channel by c * 2 - 1 turns (0.5, 0.5, 1) into (0, 0, 1),
  // straight out of the surface.
  static auto t = OnePixel(Color(0.5f, 0.5f, 1.0f, 1.0f), "bump");
  return t;
}

void Texture2D::Reinitialize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("Texture " + name + ": size " + std::to_string(width) + " x " + std::to_string(height) +
               " is not allowed; using 1 x 1");
    width = height = 1;
  }
  width_ = width;
  height_ = height;
  // Counts channels, four a pixel, and is widened before multiplying so that large sizes do not
  // overflow int. Single-channel formats need a quarter of it.
  size_t n = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  // Both arrays are emptied so that only the one matching the format holds data.
  bytes_.clear();
  floats_.clear();
  if (format_ == TextureFormat::RGBA32)
    bytes_.assign(n, 0);
  else if (IsSingleChannel(format_))
    bytes_.assign(n / 4, 0);
  else
    floats_.assign(n, 0.0f);
  Apply();
}

Color Texture2D::GetPixel(int x, int y) const {
  // Positions outside the picture read the nearest edge pixel, which `GetPixelBilinear` relies on.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Index of the pixel's first channel at four a pixel; i / 4 is the pixel number. At width 4, x =
  // 1, y = 2 gives 36, or pixel 9.
  size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  if (format_ == TextureFormat::RGBA32) return Color::FromBytes(bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]);
  if (format_ == TextureFormat::R8) return Color::FromBytes(bytes_[i / 4], 0, 0, 255);
  if (format_ == TextureFormat::Alpha8) return Color::FromBytes(255, 255, 255, bytes_[i / 4]);
  return {floats_[i], floats_[i + 1], floats_[i + 2], floats_[i + 3]};
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  // Pixel centres lie at half positions. At width 4, u = 0.5 gives 1.5, an even mix of pixels 1
  // and 2.
  float fx = Mathf::Clamp01(u) * width_ - 0.5f, fy = Mathf::Clamp01(v) * height_ - 0.5f;
  // At u = 0, fx is -0.5 and must round down to -1 to keep tx within 0 to 1; a plain cast would
  // give 0 and tx = -0.5.
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
  Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
  return Color::Lerp(a, b, ty);
}

void Texture2D::SetPixel(int x, int y, Color c) {
  // Writes outside the picture are dropped, not moved to the edge as reads are.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  if (format_ == TextureFormat::RGBA32) {
    bytes_[i] = ToByte(c.r);
    bytes_[i + 1] = ToByte(c.g);
    bytes_[i + 2] = ToByte(c.b);
    bytes_[i + 3] = ToByte(c.a);
  } else if (IsSingleChannel(format_)) {
    bytes_[i / 4] = ToByte(format_ == TextureFormat::R8 ? c.r : c.a);
  } else {
    floats_[i] = c.r;
    floats_[i + 1] = c.g;
    floats_[i + 2] = c.b;
    floats_[i + 3] = c.a;
  }
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  out.reserve(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.push_back(GetPixel(x, y));
  return out;
}

void Texture2D::SetPixels(const std::vector<Color>& pixels) {
  // A list of the wrong length changes nothing, so the loop below can index it freely.
  if (pixels.size() != static_cast<size_t>(width_) * height_) {
    Log::Error("Texture " + name + ": SetPixels needs " + std::to_string(width_ * height_) + " pixels, got " +
               std::to_string(pixels.size()));
    return;
  }
  size_t k = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, pixels[k++]);
}

// Four bytes a pixel whatever the format. A stored 200 comes out as (200, 0, 0, 255) for R8 and
// (255, 255, 255, 200) for Alpha8; floats are clamped to 0..1 first.
std::vector<uint8_t> Texture2D::GetPixels32() const {
  if (format_ == TextureFormat::RGBA32) return bytes_;
  if (IsSingleChannel(format_)) {
    std::vector<uint8_t> out(bytes_.size() * 4);
    for (size_t i = 0; i < bytes_.size(); ++i) {
      const Color c = GetPixel(static_cast<int>(i % static_cast<size_t>(width_)),
                               static_cast<int>(i / static_cast<size_t>(width_)));
      out[i * 4] = ToByte(c.r);
      out[i * 4 + 1] = ToByte(c.g);
      out[i * 4 + 2] = ToByte(c.b);
      out[i * 4 + 3] = ToByte(c.a);
    }
    return out;
  }
  std::vector<uint8_t> out(floats_.size());
  for (size_t i = 0; i < floats_.size(); ++i) out[i] = ToByte(floats_[i]);
  return out;
}

void Texture2D::SetPixels32(const std::vector<uint8_t>& rgba) {
  if (rgba.size() != static_cast<size_t>(width_) * height_ * 4) {
    Log::Error("Texture " + name + ": SetPixels32 needs " + std::to_string(width_ * height_ * 4) + " bytes, got " +
               std::to_string(rgba.size()));
    return;
  }
  if (format_ == TextureFormat::RGBA32) {
    bytes_ = rgba;
    return;
  }
  if (IsSingleChannel(format_)) {
    // R8 keeps the red byte of each pixel and Alpha8 the alpha byte; the other three are dropped.
    const size_t channel = format_ == TextureFormat::R8 ? 0 : 3;
    for (size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = rgba[i * 4 + channel];
    return;
  }
  for (size_t i = 0; i < rgba.size(); ++i) floats_[i] = rgba[i] / 255.0f;
}

// The rectangle includes x0, y0 and excludes x1, y1. Starting at version 5, two calls lead to
// version 7 with `regionSince_` still 5, so a copy made at 5 or 6 can catch up by taking the
// joined rectangle.
void Texture2D::ApplyRegion(int x0, int y0, int x1, int y1) {
  x0 = std::clamp(x0, 0, width_);
  x1 = std::clamp(x1, 0, width_);
  y0 = std::clamp(y0, 0, height_);
  y1 = std::clamp(y1, 0, height_);
  if (regionSince_ == 0) {
    regionSince_ = version_;
    rx0_ = x0, ry0_ = y0, rx1_ = x1, ry1_ = y1;
  } else if (rx1_ <= rx0_ || ry1_ <= ry0_) {
    rx0_ = x0, ry0_ = y0, rx1_ = x1, ry1_ = y1;
  } else if (x1 > x0 && y1 > y0) {
    rx0_ = std::min(rx0_, x0), ry0_ = std::min(ry0_, y0), rx1_ = std::max(rx1_, x1), ry1_ = std::max(ry1_, y1);
  }
  // Grows even for an empty rectangle.
  ++version_;
}

bool Texture2D::ChangedRegionSince(uint64_t since, int& x0, int& y0, int& x1, int& y1) const {
  // A copy older than the region's start has missed changes the rectangle does not cover; the
  // outputs are then left untouched.
  if (regionSince_ == 0 || since < regionSince_ || since > version_) return false;
  x0 = rx0_, y0 = ry0_, x1 = rx1_, y1 = ry1_;
  return true;
}

void Texture2D::RegionUploaded(uint64_t v) const {
  // If the pixels changed again after version `v` was uploaded, the region must stay, or that
  // later change would be lost.
  if (v != version_) return;
  regionSince_ = version_;
  rx0_ = ry0_ = rx1_ = ry1_ = 0;
}

void Texture2D::Fill(Color c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

namespace {
// stb's write callback; it appends, so the data may arrive in several pieces.
void AppendBytes(void* ctx, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(ctx);
  auto* p = static_cast<uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

// stb writes the first row as the top of the image; our rows start at the bottom.
std::vector<uint8_t> FlipRows(const std::vector<uint8_t>& rgba, int w, int h) {
  std::vector<uint8_t> out(rgba.size());
  size_t row = static_cast<size_t>(w) * 4;
  // With three rows, output row 0 is taken from row 2, row 1 stays, and row 2 comes from row 0.
  for (int y = 0; y < h; ++y)
    std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(row * (h - 1 - y)), row,
                out.begin() + static_cast<std::ptrdiff_t>(row * y));
  return out;
}
}  // namespace

// Returns an empty vector when encoding fails.
std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<uint8_t> out;
  std::vector<uint8_t> flipped = FlipRows(GetPixels32(), width_, height_);
  if (!stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, flipped.data(), width_ * 4)) {
    Log::Error("Texture " + name + ": PNG encoding failed");
    out.clear();
  }
  return out;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp) {
  // The size must match before `FlipRows` runs, as it copies width * 4 bytes a row without
  // checking.
  if (width < 1 || height < 1 || rgbaBottomUp.size() != static_cast<size_t>(width) * height * 4) {
    Log::Error("Cannot write " + path + ": the picture has no pixels or the wrong size");
    return false;
  }
  std::vector<uint8_t> flipped = FlipRows(rgbaBottomUp, width, height);
  // Encoded fully in memory first, so a failed encoding never touches the file.
  std::vector<uint8_t> png;
  if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, flipped.data(), width * 4)) {
    Log::Error("Cannot write the PNG file " + path + ": the picture cannot be encoded");
    return false;
  }
  std::string why;
  if (!OutputFile::Replace(path, {reinterpret_cast<const char*>(png.data()), png.size()}, why)) {
    Log::Error("Cannot write the PNG file " + path + ": it " + why);
    return false;
  }
  return true;
}

}  // namespace tw
