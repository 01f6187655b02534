/*
 * Builds the triangles of an image, whole or partly filled. PopulateMesh picks the texture and its
 * region, shrinks the rectangle if the aspect must hold, then emits one quad or calls
 * FillGeometry. Radial fills are worked out on a square from -1 to 1 and mapped onto the rectangle
 * and texture region together, so both are cut alike.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

namespace tw {

namespace {

// Maps a point of the square -1..1 onto the rectangle and its texture region.
struct SquareMap {
  Rect r, uv;
  Vector2 Pos(Vector2 s) const { return {r.x + (s.x + 1) * 0.5f * r.width, r.y + (s.y + 1) * 0.5f * r.height}; }
  Vector2 Uv(Vector2 s) const { return {uv.x + (s.x + 1) * 0.5f * uv.width, uv.y + (s.y + 1) * 0.5f * uv.height}; }
};

// Where the ray from the centre at `deg` leaves the square -1..1.
Vector2 SquareEdge(float deg) {
  // Dividing by the larger component pushes the direction out to the square's edge: 30 degrees
  // gives about (1, 0.58). The divisor cannot be zero, as sine and cosine never vanish together.
  float a = deg * Mathf::Deg2Rad;
  float c = std::cos(a), s = std::sin(a);
  float m = std::max(std::fabs(c), std::fabs(s));
  return {c / m, s / m};
}

void Quad(UIMesh& mesh, const Rect& r, const Rect& uv, Color color) {
  const Vector2 p[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  const Vector2 t[4] = {{uv.x, uv.y}, {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}};
  mesh.AddQuad(p, t, color);
}

}  // namespace

void Image::FillGeometry(UIMesh& mesh, const Rect& r, const Rect& uv, Color color, FillMethod method, int origin,
                         bool clockwise, float amount) {
  amount = Mathf::Clamp01(amount);
  if (amount <= 0) return;
  switch (method) {
    // Rectangle and texture region shrink by the same fraction, so the picture is uncovered rather
    // than squeezed. A width of 200 at 0.25 leaves 50, moved to the far end for the Right origin.
    case FillMethod::Horizontal: {
      Rect part = r, tex = uv;
      part.width = r.width * amount;
      tex.width = uv.width * amount;
      if (origin == FillOrigin::Right) {
        part.x = r.xMax() - part.width;
        tex.x = uv.xMax() - tex.width;
      }
      Quad(mesh, part, tex, color);
      return;
    }
    case FillMethod::Vertical: {
      Rect part = r, tex = uv;
      part.height = r.height * amount;
      tex.height = uv.height * amount;
      if (origin == FillOrigin::Top) {
        part.y = r.yMax() - part.height;
        tex.y = uv.yMax() - tex.height;
      }
      Quad(mesh, part, tex, color);
      return;
    }
    case FillMethod::Radial360: {
      if (amount >= 1) {
        Quad(mesh, r, uv, color);
        return;
      }
      // The swept sector of the square -1..1 (corners at 45 degrees whatever the aspect), as
      // a fan around the centre: the start edge point, the corners passed, the end edge point.
      static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
      float start = kStart[std::clamp(origin, 0, 3)];
      float sweep = amount * 360.0f;
      float dir = clockwise ? -1.0f : 1.0f;
      std::vector<Vector2> rim{SquareEdge(start)};
      std::vector<std::pair<float, Vector2>> corners;
      for (float c : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // The angle from the start to this corner, measured in the fill direction. Adding 720
        // keeps the value positive, because fmod keeps the sign of its first argument.
        float d = std::fmod((c - start) * dir + 720.0f, 360.0f);
        // A corner exactly at the end of the sweep is left out, as the end point below supplies
        // it. From the bottom, clockwise at 0.25, the sweep is 90 and only the corner at 225 (d =
        // 45) counts: the rim is bottom middle, bottom-left corner, left middle, which makes two
        // triangles.
        if (d > 0 && d < sweep) corners.push_back({d, SquareEdge(c)});
      }
      // The corners were visited in counter-clockwise order from 45 degrees; the fan needs them in
      // the order the sweep meets them.
      std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
      for (auto& c : corners) rim.push_back(c.second);
      rim.push_back(SquareEdge(start + dir * sweep));
      SquareMap map{r, uv};
      uint32_t centre = mesh.AddVertex(map.Pos({0, 0}), map.Uv({0, 0}), color);
      uint32_t first = centre + 1;
      for (Vector2 s : rim) mesh.AddVertex(map.Pos(s), map.Uv(s), color);
      for (uint32_t i = 0; i + 1 < rim.size(); ++i) mesh.AddTriangle(centre, first + i, first + i + 1);
      return;
    }
  }
}

namespace {
// Zero stands for plain colour: SetNativeSize then changes nothing, and no aspect ratio is
// applied.
Vector2 TextureSize(const Image& img) {
  if (img.sprite) return img.sprite->size();
  if (img.texture) return {static_cast<float>(img.texture->Width()), static_cast<float>(img.texture->Height())};
  return {0, 0};
}
}  // namespace

Vector2 Image::PreferredSize() const { return TextureSize(*this); }

void Image::SetNativeSize() {
  Vector2 s = TextureSize(*this);
  if (s.x <= 0 || s.y <= 0) return;
  RectTransform* rt = rectTransform();
  // Bringing the anchors together makes the size delta the full size, independent of the parent's.
  rt->SetAnchorMax(rt->AnchorMin());
  rt->SetSizeDelta(s);
}

void Image::PopulateMesh(UIMesh& mesh) const {
  Rect r = rectTransform()->rect();
  Rect uv = sprite ? sprite->uvRect() : Rect{0, 0, 1, 1};
  mesh.texture = sprite ? sprite->texture() : texture;
  Vector2 native = TextureSize(*this);
  if (preserveAspect && native.x > 0 && native.y > 0 && r.width > 0 && r.height > 0) {
    float want = native.x / native.y;
    // The pivot decides how the spare room is split. A square picture in a 200 by 100 rectangle
    // becomes 100 wide, and a pivot x of 0.5 moves it 50 to the right.
    Vector2 pivot = rectTransform()->Pivot();
    if (r.width / r.height > want) {
      float w = r.height * want;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    } else {
      float h = r.width / want;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    }
  }
  Color c = DrawColor();
  if (type == ImageType::Filled)
    FillGeometry(mesh, r, uv, c, fillMethod, fillOrigin, fillClockwise, fillAmount);
  else
    Quad(mesh, r, uv, c);
}

}  // namespace tw
