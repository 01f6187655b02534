/*
 * Paints the advertisement screen from a stored copy of the view. Draw only replaces `view_`; the
 * drawing happens in Paint, which the 2D layer calls back at kOrder. Paint takes its rectangles
 * from the view and works from back to front, so later shapes cover earlier ones. Text goes
 * through LabelIn, which picks a size to fit a box, or directly through Label.
 */
#include "platform/services/Draw2DAdPresenter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Draw2D.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Font.h"

namespace tw {

namespace {

const Color kShade{0.06f, 0.07f, 0.10f, 0.97f};
const Color kCard{0.16f, 0.18f, 0.24f, 1};
const Color kInterstitial{0.20f, 0.55f, 0.95f, 1};
const Color kRewarded{0.98f, 0.74f, 0.18f, 1};
const Color kTrack{0.28f, 0.30f, 0.36f, 1};
const Color kButton{0.92f, 0.92f, 0.94f, 1};
const Color kCross{0.10f, 0.10f, 0.12f, 1};
const Color kText{0.96f, 0.96f, 0.97f, 1};
const Color kTextDim{0.70f, 0.72f, 0.76f, 1};

// A bar of width `thickness` from a to b.
void Line(Vector2 a, Vector2 b, float thickness, Color c) {
  Vector2 d = b - a;
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Points that coincide have no direction, and dividing by their zero length would spoil the
  // corners.
  if (len <= 0) return;
  // Half the thickness, at right angles to the bar. From (0,0) to (10,0) with thickness 4, `n` is
  // (0,2) and the corners lie at y 2 and -2.
  Vector2 n{-d.y / len * thickness * 0.5f, d.x / len * thickness * 0.5f};
  std::vector<Vertex2D> v = {{a + n, {}, c}, {b + n, {}, c}, {b - n, {}, c}, {a - n, {}, c}};
  Draw2D::Triangles(v, {0, 1, 2, 0, 2, 3});
}

// One line of text centred on `centerX`, its baseline at `baseline`, `px` pixels high.
void Label(const std::string& text, float centerX, float baseline, float px, Color c) {
  const FontPtr& font = Font::Default(FontStyle::Bold);
  if (!font) return;  // logged once by the font loader; the shapes still show
  const int size = std::clamp(static_cast<int>(std::lround(px)), 1, 256);
  FontAtlas& atlas = font->Atlas(size);
  std::vector<uint32_t> cps = DecodeUtf8(text);
  float pen = std::round(centerX - font->LineWidth(text, static_cast<float>(size)) / 2);
  std::vector<std::pair<Rect, Rect>> quads;  // glyphs first: they may grow the atlas texture
  for (size_t i = 0; i < cps.size(); ++i) {
    const AtlasGlyph& g = atlas.Glyph(cps[i]);
    if (!g.empty) quads.push_back({{pen + g.x0, baseline + g.y0, g.x1 - g.x0, g.y1 - g.y0}, g.uv});
    // The pen moves on for empty glyphs too, so spaces keep their width. The next code point is
    // passed along, or 0 after the last one.
    pen += font->Advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, static_cast<float>(size));
  }
  // Fetched only after the glyph loop, so that it is the texture holding every glyph asked for.
  TexturePtr texture = atlas.GetTexture();
  for (const auto& [rect, uv] : quads) Draw2D::Quad(rect, c, texture, uv);
}

// One line of text centred in `box`, as large as the box's height and width let it be.
void LabelIn(const std::string& text, const Rect& box, Color c) {
  const FontPtr& font = Font::Default(FontStyle::Bold);
  if (!font) return;
  const float lineHeight = font->Ascent(1) - font->Descent(1), lineWidth = font->LineWidth(text, 1);
  // Metrics at size 1 serve as factors: a 100 by 40 box with line height 1.25 and text width 4
  // allows 32 by height and 25 by width, so 25 is taken. The loop further down shrinks the size if
  // the measured width is still too large.
  float px = box.height / lineHeight;
  if (lineWidth > 0) px = std::min(px, box.width / lineWidth);
  float size = std::clamp(std::floor(px), 1.0f, 256.0f);
  while (size > 1 && font->LineWidth(text, size) > box.width) --size;
  // Centres the span from descent to ascent, with y growing upwards. For a box at y 0 of height
  // 40, ascent 24 and descent -8, the baseline is 4 + 8 = 12.
  const float baseline = box.y + (box.height - (font->Ascent(size) - font->Descent(size))) / 2 - font->Descent(size);
  Label(text, box.center().x, std::round(baseline), size, c);
}

}  // namespace

Draw2DAdPresenter::Draw2DAdPresenter() {
  // The callback captures `this`, so the object must stay where it is and the destructor must
  // remove the callback.
  callback_ = Draw2D::AddCallback(kOrder, [this] { Paint(); });
}

Draw2DAdPresenter::~Draw2DAdPresenter() { Draw2D::RemoveCallback(callback_); }

void Draw2DAdPresenter::Paint() const {
  const AdScreenView& v = view_;
  // The overlay replaces the banner, which is not drawn beneath it.
  if (v.bannerVisible && !v.overlayVisible) {
    Draw2D::Quad(v.banner, v.bannerColor);
    Draw2D::Quad({v.banner.x, v.banner.yMax() - 1, v.banner.width, 1}, kTrack);
    const float px = std::round(v.banner.height * 0.4f);
    Label("Advertisement", v.banner.center().x, v.banner.y + (v.banner.height - px * 0.72f) / 2, px, kTextDim);
  }
  if (!v.overlayVisible) return;

  const bool rewarded = v.overlayKind == AdKind::Rewarded;
  const Color accent = rewarded ? kRewarded : kInterstitial;
  Draw2D::Quad(v.overlay, kShade);
  Draw2D::Quad(v.card, kCard);
  Draw2D::Quad(v.cardHead, accent);
  const Rect& track = v.progressTrack;
  Draw2D::Quad(track, kTrack);
  // Fills from the left as time passes: with 0.4 left, 60% of the track is covered.
  Draw2D::Quad({track.x, track.y, track.width * (1 - v.fractionLeft), track.height}, accent);
  LabelIn(rewarded ? "Rewarded ad" : "Interstitial ad", v.titleBox, kText);
  LabelIn(std::to_string(v.secondsLeft), v.countdownBox, accent);
  LabelIn(rewarded ? "Watch to the end for the reward" : "Closes by itself", v.subtitleBox, kTextDim);

  const Rect& b = v.closeButton;
  Draw2D::Quad(b, kButton);
  // The cross scales with the button: a width of 50 gives an inset of 14 and bars 4.5 thick, never
  // thinner than 2.
  const float inset = b.width * 0.28f, thick = std::max(2.0f, b.width * 0.09f);
  Line({b.x + inset, b.y + inset}, {b.xMax() - inset, b.yMax() - inset}, thick, kCross);
  Line({b.x + inset, b.yMax() - inset}, {b.xMax() - inset, b.y + inset}, thick, kCross);
}

}  // namespace tw
