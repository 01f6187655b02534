#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace tw {

class Texture;

struct UIVertex {
  Vector2 position;  ///< the element's own space (relative to its pivot), or screen pixels once placed
  Vector2 uv;
  Color color;
};

/// Triangles of one graphic: vertices, three indices per triangle and the texture they
/// sample (none: plain colour). `alphaOnly` textures hold coverage in their alpha (glyphs).
struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;
  std::shared_ptr<Texture> texture;

  void Clear() {
    vertices.clear();
    indices.clear();
    texture.reset();
  }
  uint32_t AddVertex(Vector2 position, Vector2 uv, Color color) {
    vertices.push_back({position, uv, color});
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  /// A quad from its four corners (bottom left, top left, top right, bottom right).
  void AddQuad(const Vector2 (&p)[4], const Vector2 (&uv)[4], Color color) {
    uint32_t i = AddVertex(p[0], uv[0], color);
    for (int k = 1; k < 4; ++k) AddVertex(p[k], uv[k], color);
    AddTriangle(i, i + 1, i + 2);
    AddTriangle(i, i + 2, i + 3);
  }
  /// Total area of the triangles (for tests and checks).
  float Area() const {
    float a = 0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
      Vector2 p = vertices[indices[t]].position, q = vertices[indices[t + 1]].position,
              r = vertices[indices[t + 2]].position;
      float cross = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
      a += (cross < 0 ? -cross : cross) * 0.5f;
    }
    return a;
  }
};

}  // namespace tw
