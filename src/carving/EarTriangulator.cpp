/*
 * Slides a window of three corners (p, e, x) around the outline and cuts off the middle one
 * whenever it forms an ear. Cut corners are only marked in `removed`, so the indices given out are
 * those of the input points.
 */
#include "carving/EarTriangulator.h"

using tw::Vector2;

namespace {
float Cross(Vector2 u, Vector2 v) { return u.x * v.y - u.y * v.x; }
Vector2 XY(const tw::Vector3& p) { return {p.x, p.y}; }
}  // namespace

bool EarTriangulator::PointInTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 v) {
  const float w1 = Cross(a - c, v - c);
  const float w2 = Cross(c - b, v - b);
  const float w3 = Cross(b - a, v - a);
  return (w1 > 0 && w2 > 0 && w3 > 0) || (w1 < 0 && w2 < 0 && w3 < 0);
}

std::vector<uint32_t> EarTriangulator::Triangulate(const std::vector<tw::Vector3>& points) {
  const int n = static_cast<int>(points.size());
  if (n == 3) return {0, 1, 2};
  if (n < 3) return {};
  std::vector<uint32_t> out;
  std::vector<bool> removed(static_cast<size_t>(n), false);
  int remaining = n;
  auto next = [&](int k) {
    int j = k;
    for (int looked = 0; looked < n; ++looked) {
      j = (j + 1) % n;
      if (!removed[static_cast<size_t>(j)]) return j;
    }
    return j;
  };
  int p = 0, e = 1, x = 2;
  // Without this bound an outline with no ear left would keep the window turning forever; the
  // triangles found so far are then returned.
  for (int step = 0; step < 3 * n + 1; ++step) {
    const Vector2 P = XY(points[p]), E = XY(points[e]), X = XY(points[x]);
    const float cross = (E.x - P.x) * (X.y - P.y) - (E.y - P.y) * (X.x - P.x);
    // Zero or negative means a clockwise turn or a straight run at e: (0,0), (0,1), (1,1) gives
    // -1.
    bool ear = cross <= 0;  // a NaN cross is no ear
    for (int k = 0; ear && k < n; ++k) {
      if (k == p || k == e || k == x || removed[static_cast<size_t>(k)]) continue;
      if (PointInTriangle(P, E, X, XY(points[k]))) ear = false;
    }
    if (ear) {
      out.insert(out.end(), {uint32_t(p), uint32_t(e), uint32_t(x)});
      if (remaining == 3) return out;
      removed[static_cast<size_t>(e)] = true;
      --remaining;
      e = x;
      x = next(x);
    } else {
      p = e;
      e = x;
      x = next(x);
    }
  }
  return out;
}
