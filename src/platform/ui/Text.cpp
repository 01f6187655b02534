/*
 * Turns a UTF-8 string into positioned glyphs and then into textured quads. Layout picks the size,
 * by binary search with best fit, and LayoutAt wraps the text and places the lines; PopulateMesh
 * draws them from a font atlas, and AddOutline adds the edge. Measuring and drawing share Wrap, so
 * the fit test and the drawn lines break the text alike. Positions are in the element's own units,
 * and atlas pixels are scaled to them when the quads are made.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace tw {

namespace {

// One line after wrapping: its code points, trailing blanks included, and its width without them.
struct WrappedLine {
  std::vector<uint32_t> cps;
  float width = 0;
};

float Width(const Font& f, const std::vector<uint32_t>& cps, size_t from, size_t to, float size) {
  float w = 0;
  // The next character is passed along so the advance can depend on the pair; the last in the
  // range gets 0.
  for (size_t i = from; i < to; ++i) w += f.Advance(cps[i], i + 1 < to ? cps[i + 1] : 0, size);
  return w;
}

// The outline: copies of the glyph quads (vertices from `first` on) at eight offsets around
// them, put before them in the mesh so that the text draws over its own edge.
void AddOutline(UIMesh& mesh, size_t first, float width, Color color) {
  if (!(width > 0) || color.a <= 0 || first >= mesh.vertices.size()) return;
  static const Vector2 kDirections[8] = {{1, 0},
                                         {-1, 0},
                                         {0, 1},
                                         {0, -1},
                                         {0.7071f, 0.7071f},
                                         {-0.7071f, 0.7071f},
                                         {0.7071f, -0.7071f},
                                         {-0.7071f, -0.7071f}};
  // A copy, because the originals are cut from the mesh before being added again after the edge.
  const std::vector<UIVertex> glyphs(mesh.vertices.begin() + static_cast<std::ptrdiff_t>(first), mesh.vertices.end());
  std::vector<UIVertex> edge;
  edge.reserve(glyphs.size() * 8);
  for (const Vector2& d : kDirections)
    for (UIVertex v : glyphs) {
      const float alpha = v.color.a;
      v.position = {v.position.x + d.x * width, v.position.y + d.y * width};
      // The edge fades with the text: outline alpha 0.6 on text at 0.5 gives 0.3.
      v.color = {color.r, color.g, color.b, color.a * alpha};
      edge.push_back(v);
    }
  mesh.vertices.resize(first);
  // Triangles of anything before the glyphs stay; the glyphs' are made again below.
  std::erase_if(mesh.indices, [first](uint32_t i) { return i >= first; });
  mesh.vertices.insert(mesh.vertices.end(), edge.begin(), edge.end());
  mesh.vertices.insert(mesh.vertices.end(), glyphs.begin(), glyphs.end());
  // Relies on the vertices from `first` on being quads in AddQuad's corner order. One glyph grows
  // from 4 vertices to 36: eight edge quads, then its own.
  for (size_t q = first; q + 3 < mesh.vertices.size(); q += 4) {
    const auto i = static_cast<uint32_t>(q);
    mesh.AddTriangle(i, i + 1, i + 2);
    mesh.AddTriangle(i, i + 2, i + 3);
  }
}

// Trailing blanks take no room in alignment.
float VisibleWidth(const Font& f, const std::vector<uint32_t>& cps, float size) {
  size_t end = cps.size();
  while (end > 0 && cps[end - 1] == ' ') --end;
  return Width(f, cps, 0, end, size);
}

// Splits the text into lines at line breaks and, when `wrapWidth` > 0, at blanks so no
// line is wider than it (a word wider than a whole line is cut between characters).
std::vector<WrappedLine> Wrap(const Font& f, const std::vector<uint32_t>& text, float size, float wrapWidth) {
  std::vector<WrappedLine> lines;
  std::vector<uint32_t> para;
  // Breaks one paragraph into lines. An empty paragraph still gives one line, so blank lines in
  // the text keep their height.
  auto flush = [&](std::vector<uint32_t>& p) {
    if (wrapWidth <= 0) {
      lines.push_back({p, VisibleWidth(f, p, size)});
      return;
    }
    std::vector<uint32_t> line;
    size_t i = 0;
    while (i < p.size()) {
      size_t j = i;  // the next word with the blanks before it
      while (j < p.size() && p[j] == ' ') ++j;
      while (j < p.size() && p[j] != ' ') ++j;
      std::vector<uint32_t> trial = line;
      trial.insert(trial.end(), p.begin() + static_cast<std::ptrdiff_t>(i), p.begin() + static_cast<std::ptrdiff_t>(j));
      // The tolerance keeps rounding errors from wrapping a word that just fits.
      if (VisibleWidth(f, trial, size) <= wrapWidth + 1e-3f ||
          trial.size() == static_cast<size_t>(std::count(trial.begin(), trial.end(), ' '))) {
        line.swap(trial);
        i = j;
        continue;
      }
      // The line is closed and the same word tried again on an empty one, so the cut below starts
      // with nothing on the line.
      if (!line.empty()) {
        lines.push_back({line, VisibleWidth(f, line, size)});
        line.clear();
        while (i < p.size() && p[i] == ' ') ++i;  // a wrapped line starts at its word
        continue;
      }
      // One word wider than the line: cut it.
      size_t k = i;
      std::vector<uint32_t> piece;
      while (k < j) {
        piece.push_back(p[k]);
        // The first character stays even when wider than the line; otherwise nothing would be
        // consumed and the outer loop would not end.
        if (piece.size() > 1 && VisibleWidth(f, piece, size) > wrapWidth + 1e-3f) {
          piece.pop_back();
          break;
        }
        ++k;
      }
      lines.push_back({piece, VisibleWidth(f, piece, size)});
      // The rest of a cut word goes through the loop again, so its tail can share a line with the
      // words after it.
      i = k;
    }
    if (!line.empty() || p.empty()) lines.push_back({line, VisibleWidth(f, line, size)});
  };
  for (uint32_t cp : text) {
    if (cp == '\n') {
      flush(para);
      para.clear();
    } else if (cp != '\r') {
      para.push_back(cp);
    }
  }
  // The last paragraph has no line break to flush it. This also makes the result at least one line
  // long, which the `lines.size() - 1` in the height sums depends on.
  flush(para);
  return lines;
}

// Column and Row rely on the order of TextAnchor, three to a row: MiddleRight is 5, so column 2
// and row 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

Font* Text::ActiveFont() const {
  if (font) return font.get();
  return Font::Default(fontStyle).get();
}

TextLayout Text::Layout() const { return Layout(rectTransform()->rect()); }

TextLayout Text::Layout(const Rect& r) const {
  float size = static_cast<float>(fontSize);
  // The font is checked here because Fits uses it without a check.
  if (resizeTextForBestFit && ActiveFont()) {
    int lo = std::min(resizeTextMinSize, resizeTextMaxSize), hi = std::max(resizeTextMinSize, resizeTextMaxSize);
    int best = lo;
    // Assumes that when a size fits, the smaller ones do too. With limits 10 and 40 it tries 25,
    // then 33 if that fits or 17 if not. When nothing fits, the lower limit stays.
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (Fits(r, static_cast<float>(mid))) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = static_cast<float>(best);
  }
  return LayoutAt(r, size);
}

bool Text::Fits(const Rect& r, float size) const {
  const Font* f = ActiveFont();
  auto lines = Wrap(*f, DecodeUtf8(text), size, horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : 0);
  float lineHeight = f->LineHeight(size) * lineSpacing;
  // The first line takes ascent minus descent, and further ones a line height: with 11, -3 and 16,
  // three lines need 14 + 32 = 46.
  float height = f->Ascent(size) - f->Descent(size) + lineHeight * static_cast<float>(lines.size() - 1);
  if (height > r.height + 1e-3f) return false;
  // Checked even when wrapping, since a single character can be wider than the rectangle.
  for (const auto& l : lines)
    if (l.width > r.width + 1e-3f) return false;
  return true;
}

TextLayout Text::LayoutAt(const Rect& r, float size) const {
  TextLayout out;
  out.size = size;
  const Font* f = ActiveFont();
  if (!f || text.empty() || size <= 0) return out;
  auto lines = Wrap(*f, DecodeUtf8(text), size, horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : 0);
  float ascent = f->Ascent(size), descent = f->Descent(size);
  float lineHeight = f->LineHeight(size) * lineSpacing;
  // Drops whole lines from the end: if the first takes 14 and others 16, a height of 40 keeps two
  // lines (30), as three need 46.
  if (verticalOverflow == VerticalWrapMode::Truncate) {
    size_t fit = 0;
    while (fit < lines.size() && ascent - descent + lineHeight * static_cast<float>(fit) <= r.height + 1e-3f) ++fit;
    lines.resize(fit);
  }
  if (lines.empty()) return out;
  float block = ascent - descent + lineHeight * static_cast<float>(lines.size() - 1);
  // y grows upwards, so lines are placed downwards from the block's top; for the lower row that
  // top is the rectangle's bottom plus the block height.
  float top = Row(alignment) == 0 ? r.yMax() : Row(alignment) == 1 ? r.center().y + block * 0.5f : r.y + block;
  float baseline = top - ascent;
  for (const auto& l : lines) {
    TextLayout::Line line;
    line.width = l.width;
    line.baseline = baseline;
    line.x = Column(alignment) == 0 ? r.x : Column(alignment) == 1 ? r.center().x - l.width * 0.5f : r.xMax() - l.width;
    line.first = static_cast<int>(out.glyphs.size());
    float x = line.x;
    for (size_t i = 0; i < l.cps.size(); ++i) {
      out.glyphs.push_back({l.cps[i], {x, baseline}});
      x += f->Advance(l.cps[i], i + 1 < l.cps.size() ? l.cps[i + 1] : 0, size);
    }
    line.count = static_cast<int>(l.cps.size());
    out.lines.push_back(line);
    baseline -= lineHeight;
  }
  return out;
}

float Text::preferredWidth() const {
  const Font* f = ActiveFont();
  if (!f) return 0;
  float w = 0;
  for (const auto& l : Wrap(*f, DecodeUtf8(text), static_cast<float>(fontSize), 0)) w = std::max(w, l.width);
  return w;
}

float Text::preferredHeight() const {
  const Font* f = ActiveFont();
  if (!f) return 0;
  float size = static_cast<float>(fontSize);
  Rect r = rectTransform()->rect();
  // The height depends on the current width when wrapping, so the width has to be settled before
  // this is asked.
  auto lines = Wrap(*f, DecodeUtf8(text), size, horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : 0);
  return f->Ascent(size) - f->Descent(size) + f->LineHeight(size) * lineSpacing * static_cast<float>(lines.size() - 1);
}

void Text::PopulateMesh(UIMesh& mesh) const {
  float ppu = 1;
  // Canvas scale times the element's scale relative to the root canvas: 2 and 1.5 give 3 pixels
  // per unit. A mirrored element has a negative scale, hence the absolute value.
  if (Canvas* c = canvas())
    ppu = c->RootCanvas()->ScaleFactor() *
          std::fabs(transform()->LossyScale().y / c->RootCanvas()->transform()->LossyScale().y);
  PopulateMesh(mesh, ppu);
}

void Text::PopulateMesh(UIMesh& mesh, float pixelsPerUnit) const {
  Font* f = ActiveFont();
  TextLayout layout = Layout();
  if (!f || layout.glyphs.empty()) return;
  // A text growing or shrinking passes through many pixel sizes: it draws from the nearest
  // atlas size above, scaled, instead of making an atlas for each.
  int px = std::clamp(static_cast<int>(std::lround(layout.size * std::max(pixelsPerUnit, 1e-3f))), 1, 256);
  px = Font::ScaledAtlasSize(px);
  // Uses the atlas size actually chosen, so text keeps its laid-out size: 14 units from a 40 pixel
  // atlas is 0.35 units per pixel.
  float unitsPerPixel = layout.size / static_cast<float>(px);
  FontAtlas& atlas = f->Atlas(px);
  Color c = DrawColor();
  const size_t firstGlyph = mesh.vertices.size();
  for (const auto& g : layout.glyphs) {
    const AtlasGlyph& ag = atlas.Glyph(g.codepoint);
    if (ag.empty) continue;
    Rect q{g.pen.x + ag.x0 * unitsPerPixel, g.pen.y + ag.y0 * unitsPerPixel, (ag.x1 - ag.x0) * unitsPerPixel,
           (ag.y1 - ag.y0) * unitsPerPixel};
    const Vector2 p[4] = {{q.x, q.y}, {q.x, q.yMax()}, {q.xMax(), q.yMax()}, {q.xMax(), q.y}};
    const Vector2 t[4] = {
        {ag.uv.x, ag.uv.y}, {ag.uv.x, ag.uv.yMax()}, {ag.uv.xMax(), ag.uv.yMax()}, {ag.uv.xMax(), ag.uv.y}};
    mesh.AddQuad(p, t, c);
  }
  mesh.texture = atlas.GetTexture();
  AddOutline(mesh, firstGlyph, outlineWidth, outlineColor);
}

}  // namespace tw
