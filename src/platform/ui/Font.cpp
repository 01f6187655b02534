/*
 * Loads TrueType fonts through stb_truetype, measures text and rasterises glyphs. Font keeps the
 * file's bytes and parsed info, answers metrics in em-based sizes and makes one FontAtlas per
 * pixel size on demand. An atlas draws a glyph the first time it is asked for and answers from its
 * map afterwards. The parsed info points into the font's bytes and each atlas points at that info,
 * so neither may be used once the Font is gone.
 */
#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/render/Texture2D.h"

namespace tw {

namespace {
const stbtt_fontinfo* Info(const void* p) { return static_cast<const stbtt_fontinfo*>(p); }
}  // namespace

// The lead byte gives the number of following bytes and the top bits, and each following byte adds
// six more. For C3 A9, 0xC3 leaves 3 and 0xA9 adds 0x29, which makes 3 * 64 + 41 = 233, U+00E9.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  size_t i = 0, n = s.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t extra;
    uint32_t cp;
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      cp = b & 0x1Fu;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0Fu;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      cp = b & 0x07u;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // `i + extra` is the index of the last byte needed, so a sequence cut off by the end of the
    // string fails here before anything past it is read.
    bool ok = i + extra < n;
    for (size_t k = 1; ok && k <= extra; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (c & 0x3Fu);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so a valid character right after a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

FontAtlas::FontAtlas(const void* fontInfo, int pixelSize) : info_(fontInfo), pixelSize_(pixelSize) {
  scale_ = stbtt_ScaleForMappingEmToPixels(Info(info_), static_cast<float>(pixelSize));
  texture_ = Texture2D::Create(kSize, kSize, TextureFormat::Alpha8, "font atlas " + std::to_string(pixelSize_));
  texture_->SetWrapMode(TextureWrapMode::Clamp);
}

FontAtlas::~FontAtlas() = default;

// Blank glyphs, such as a space or one that found no room, are stored too, so they are not tried
// again. References stay valid as the map grows, since unordered_map does not move its elements.
const AtlasGlyph& FontAtlas::Glyph(uint32_t codepoint) {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  AtlasGlyph g;
  int cp = static_cast<int>(codepoint);
  int x0, y0, x1, y1;
  stbtt_GetCodepointBitmapBox(Info(info_), cp, scale_, scale_, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  if (w > 0 && h > 0) {
    // Glyphs fill rows from left to right with one texel between them, which keeps filtering from
    // picking up a neighbour. A new row starts below the tallest glyph of the last one.
    if (penX_ + w + 1 > kSize) {
      penX_ = 1;
      penY_ += rowHeight_ + 1;
      rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kSize || w + 2 > kSize) {
      // Shared by all atlases, so the warning is logged once per run.
      static bool warned = false;
      if (!warned)
        Log::Warning("Font atlas at size " + std::to_string(pixelSize_) + " is full; further glyphs are blank");
      warned = true;
    } else {
      // stb writes rows top-down; the texture's rows run bottom-up from row kSize - penY - h.
      scratch_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
      stbtt_MakeCodepointBitmap(Info(info_), scratch_.data(), w, h, w, scale_, scale_, cp);
      std::vector<uint8_t>& bytes = texture_->MutableBytes();
      // With penY_ 1 and h 10, `bottom` is 1013: the glyph's top row lands in texture row 1022 and
      // its last in 1013.
      const int bottom = kSize - penY_ - h;
      for (int r = 0; r < h; ++r)
        std::copy_n(scratch_.begin() + static_cast<std::ptrdiff_t>(r) * w, w,
                    bytes.begin() + static_cast<std::ptrdiff_t>(bottom + h - 1 - r) * kSize + penX_);
      texture_->ApplyRegion(penX_, bottom, penX_ + w, bottom + h);
      const float s = static_cast<float>(kSize);
      g.uv = {penX_ / s, bottom / s, w / s, h / s};
      g.x0 = static_cast<float>(x0);
      g.x1 = static_cast<float>(x1);
      // stb measures y downwards from the baseline, so the signs flip and the ends swap: a box
      // from -12 to 3 becomes -3 to 12.
      g.y0 = static_cast<float>(-y1);
      g.y1 = static_cast<float>(-y0);
      g.empty = false;
      penX_ += w + 1;
      rowHeight_ = std::max(rowHeight_, h);
      ++version_;
    }
  }
  return glyphs_.emplace(codepoint, g).first->second;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    Log::Error("Cannot read the font " + path);
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  // The bytes must be in their final place before InitFont, which keeps a pointer to them;
  // changing `data_` later would break the info.
  font->data_.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  auto info = std::make_shared<stbtt_fontinfo>();
  int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (font->data_.size() < 12 || offset < 0 || !stbtt_InitFont(info.get(), font->data_.data(), offset)) {
    Log::Error("The font " + path + " is not a TrueType font");
    return nullptr;
  }
  stbtt_GetFontVMetrics(info.get(), &font->ascent_, &font->descent_, &font->lineGap_);
  font->emScale_ = stbtt_ScaleForMappingEmToPixels(info.get(), 1.0f);
  font->info_ = info;
  auto slash = path.find_last_of('/');
  font->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  return font;
}

const std::shared_ptr<Font>& Font::Default(FontStyle style) {
  static std::shared_ptr<Font> fonts[2];
  static bool tried[2] = {false, false};
  int i = style == FontStyle::Bold ? 1 : 0;
  // Set before loading, so a failed load is not repeated and the null result stays.
  if (!tried[i]) {
    tried[i] = true;
    fonts[i] = Load(Application::AssetPath() + (i ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf"));
  }
  return fonts[i];
}

Font::~Font() = default;

float Font::Scale(float size) const { return size * emScale_; }
float Font::Ascent(float size) const { return ascent_ * Scale(size); }
float Font::Descent(float size) const { return descent_ * Scale(size); }
float Font::LineGap(float size) const { return lineGap_ * Scale(size); }

// The cache holds unscaled font units, so one entry per character serves every size. In a font
// with 2048 units per em, an advance of 1024 gives 10 at size 20.
float Font::Advance(uint32_t codepoint, uint32_t next, float size) const {
  auto it = advances_.find(codepoint);
  if (it == advances_.end()) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(Info(info_.get()), static_cast<int>(codepoint), &adv, &lsb);
    it = advances_.emplace(codepoint, adv).first;
  }
  float units = static_cast<float>(it->second);
  if (next)
    units += static_cast<float>(
        stbtt_GetCodepointKernAdvance(Info(info_.get()), static_cast<int>(codepoint), static_cast<int>(next)));
  return units * Scale(size);
}

float Font::LineWidth(const std::string& utf8, float size) const {
  auto cps = DecodeUtf8(utf8);
  float w = 0;
  for (size_t i = 0; i < cps.size(); ++i) w += Advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, size);
  return w;
}

// 17 gives 24, and anything above 256 gives 256, so such text is scaled up.
int Font::ScaledAtlasSize(int pixelSize) {
  static constexpr int kSizes[] = {12, 16, 24, 32, 48, 64, 96, 128, 192, 256};
  for (int s : kSizes)
    if (pixelSize <= s) return s;
  return kSizes[std::size(kSizes) - 1];
}

FontAtlas& Font::Atlas(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 256);
  auto& slot = atlases_[pixelSize];
  if (!slot) slot = std::make_unique<FontAtlas>(info_.get(), pixelSize);
  return *slot;
}

}  // namespace tw
