#include "game/RoadShapes.h"

#include <algorithm>
#include <cmath>

#include "game/MeshBuilder.h"
#include "platform/math/Mathf.h"

using tw::Color;
using tw::Vector3;

namespace {

constexpr float kLength = 10;
constexpr float kDepth = 1.6f;
// Rows (per piece of 10 units) and columns (`kColumnStep` apart) close enough for a track of
// the shell's size to press a rut: 0.83 by 0.8 gives every track a few vertices. Denser grids
// show the same rut at a higher cost: the road's collider takes twice as long at 0.6 by 0.6.
constexpr int kRows = 12;
constexpr float kColumnStep = 0.8f;

RoadProfile ProfileOfWidth(char w) {
  switch (w) {
    case '2': return {8.6f, 4.0f};
    case '3': return {6.2f, 0};
    case '4':
    case '5': return {11, 0};
    case '7': return {5.3f, 0};
    case '8': return {8.6f, 5.4f};
    default: return {8.6f, 0};
  }
}

float Smooth(float u) { return u * u * (3 - 2 * u); }

}  // namespace

RoadShape RoadShapeFor(const std::string& roadName) {
  RoadShape s;
  std::string base = roadName;
  if (base.ends_with(",0.5")) {
    s.lengthScale = 0.5f;
    base.resize(base.size() - 4);
  } else if (base.ends_with(",1.5")) {
    s.lengthScale = 1.5f;
    base.resize(base.size() - 4);
  }
  if (!base.empty() && base[0] == 'b') {
    s.style = RoadStyle::Planks;
    s.lengthScale = base == "b0.5" ? 0.5f : (base == "b1.5" ? 1.5f : 1.0f);
    s.meshKey = std::string(1, 'b');  // not = "b": GCC 12 warns falsely on that assignment
    return s;
  }
  const char a = base.empty() ? '1' : base[0];
  const char b = base.size() >= 3 && base[1] == '-' ? base[2] : a;
  s.from = ProfileOfWidth(a);
  s.to = ProfileOfWidth(b);
  if (a == '5') s.style = RoadStyle::Checker;
  if (a == '6' || (a == b && base.size() >= 3)) s.style = RoadStyle::Stripes;  // 6, 3-3, 4-4
  s.meshKey = base;
  return s;
}

RoadProfile ProfileAt(const RoadShape& shape, float u) {
  // Ground is added in the first half of a piece and taken away in the second, so a change
  // of width always passes through a stretch where both the old and the new ground exist.
  u = tw::Mathf::Clamp01(u);
  const float early = Smooth(tw::Mathf::Clamp01(u * 2)), late = Smooth(tw::Mathf::Clamp01(u * 2 - 1));
  const bool outerGrows = shape.to.outer > shape.from.outer;
  const bool innerGrows = shape.to.inner < shape.from.inner;  // ground added toward the middle
  return {tw::Mathf::LerpUnclamped(shape.from.outer, shape.to.outer, outerGrows ? early : late),
          tw::Mathf::LerpUnclamped(shape.from.inner, shape.to.inner, innerGrows ? early : late)};
}

bool HasGround(const RoadShape& shape, float x, float u) {
  const RoadProfile p = ProfileAt(shape, u);
  if (u > shape.extent) return false;
  const float ax = std::fabs(x);
  return ax <= p.outer && ax >= p.inner;
}

tw::MeshPtr BuildRoadMesh(const RoadShape& shape) {
  MeshBuilder mb;
  const float widest = std::max(shape.from.outer - shape.from.inner, shape.to.outer - shape.to.inner);
  const int cols = std::max(3, static_cast<int>(std::ceil(widest / kColumnStep)));
  // The road's sides: warm layers under the light top.
  const Color wall{0.95f, 0.76f, 0.7f, 1};
  const Color wallLow{0.82f, 0.58f, 0.6f, 1};

  auto topColour = [&](int row, int col, float x) {
    float c = 1.0f;
    if (col == cols) c = 0.9f;  // a soft kerb along the edge
    switch (shape.style) {
      case RoadStyle::Stripes:
        if (static_cast<int>(std::floor(std::fabs(x) / 2.2f)) % 2 == 1) c *= 0.92f;
        break;
      case RoadStyle::Checker:
        if ((static_cast<int>(std::floor(std::fabs(x) / 2.2f)) + row / 2) % 2 == 1) c *= 0.9f;
        break;
      case RoadStyle::Planks:
        if (row % 2 == 1) c *= 0.86f;
        break;
      case RoadStyle::Plain: break;
    }
    return Color{c, c, c, 1};
  };

  for (int side = -1; side <= 1; side += 2) {
    const float sx = static_cast<float>(side);
    // Top surface.
    const auto base = static_cast<uint32_t>(mb.v.size());
    for (int r = 0; r <= kRows; ++r) {
      const float u = static_cast<float>(r) / kRows * shape.extent;
      const RoadProfile p = ProfileAt(shape, u);
      for (int c = 0; c <= cols; ++c) {
        const float x = tw::Mathf::LerpUnclamped(p.inner, p.outer, static_cast<float>(c) / cols) * sx;
        mb.Add({x, 0, u * kLength}, {0, 1, 0}, {x / 10.0f, u}, topColour(r, c, x));
      }
    }
    const auto w = static_cast<uint32_t>(cols + 1);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < cols; ++c) {
        uint32_t k = base + static_cast<uint32_t>(r) * w + static_cast<uint32_t>(c);
        mb.Tri(k, k + w, k + w + 1, {0, 1, 0});
        mb.Tri(k, k + w + 1, k + 1, {0, 1, 0});
      }

    // Walls: the outer edge, and the inner edge where the middle is open.
    auto wallStrip = [&](bool outer) {
      for (int r = 0; r < kRows; ++r) {
        const float u0 = static_cast<float>(r) / kRows * shape.extent;
        const float u1 = static_cast<float>(r + 1) / kRows * shape.extent;
        const RoadProfile p0 = ProfileAt(shape, u0), p1 = ProfileAt(shape, u1);
        const float x0 = (outer ? p0.outer : p0.inner) * sx, x1 = (outer ? p1.outer : p1.inner) * sx;
        if (!outer && p0.inner < 0.01f && p1.inner < 0.01f) continue;
        const Vector3 normal = Vector3(outer ? sx : -sx, 0, 0);
        uint32_t a = mb.Add({x0, 0, u0 * kLength}, normal, {}, wall);
        uint32_t b = mb.Add({x1, 0, u1 * kLength}, normal, {}, wall);
        uint32_t c = mb.Add({x1, -kDepth, u1 * kLength}, normal, {}, wallLow);
        uint32_t d = mb.Add({x0, -kDepth, u0 * kLength}, normal, {}, wallLow);
        mb.Tri(a, b, c, normal);
        mb.Tri(a, c, d, normal);
      }
    };
    wallStrip(true);
    wallStrip(false);

    // End caps, seen where a piece borders a gap.
    for (int end = 0; end <= 1; ++end) {
      const RoadProfile p = ProfileAt(shape, end ? shape.extent : 0);
      const float z = end ? kLength * shape.extent : 0;
      const Vector3 normal{0, 0, end ? 1.0f : -1.0f};
      mb.Quad({p.inner * sx, 0, z}, {p.outer * sx, 0, z}, {p.outer * sx, -kDepth, z}, {p.inner * sx, -kDepth, z},
              normal, wall);
    }
  }
  return mb.Make("Road " + shape.meshKey);
}
