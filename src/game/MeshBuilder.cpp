/*
 * Gathers geometry in parallel arrays and turns it into a mesh at the end. Add writes one vertex
 * to the position, normal, texture coordinate and colour arrays, and the shapes pass the indices
 * it returns to Tri. The four vertex arrays must stay equally long, since one index addresses them
 * all. Make leaves the builder unchanged, so it can be called again.
 */
#include "game/MeshBuilder.h"

#include <cmath>
#include <utility>

#include "platform/math/Mathf.h"

using tw::Color;
using tw::Vector2;
using tw::Vector3;

uint32_t MeshBuilder::Add(Vector3 p, Vector3 normal, Vector2 texcoord, Color c) {
  v.push_back(p);
  n.push_back(normal);
  uv.push_back(texcoord);
  col.push_back(c);
  return static_cast<uint32_t>(v.size() - 1);
}

void MeshBuilder::Tri(uint32_t a, uint32_t b, uint32_t c, Vector3 facing) {
  Vector3 f = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
  // The cross product gives the side the winding faces. With a, b, c at (0,0,0), (1,0,0), (0,0,1)
  // it is (0,-1,0), so for an upward `facing` b and c change places.
  if (Vector3::Dot(f, facing) < 0) std::swap(b, c);
  t.insert(t.end(), {a, b, c});
}

// Four vertices of its own keep the face flat shaded. The split runs from a to c, so corners out
// of order would make the two triangles overlap.
void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, Color colour) {
  uint32_t ia = Add(a, normal, {0, 0}, colour), ib = Add(b, normal, {0, 1}, colour);
  uint32_t ic = Add(c, normal, {1, 1}, colour), id = Add(d, normal, {1, 0}, colour);
  Tri(ia, ib, ic, normal);
  Tri(ia, ic, id, normal);
}

void MeshBuilder::Box(Vector3 c, Vector3 s, Color colour, tw::Quaternion rot) {
  Vector3 h = s * 0.5f;
  // Corners turn as offsets from the centre, so the box rotates in place.
  auto P = [&](float x, float y, float z) { return c + rot * Vector3(x, y, z); };
  auto N = [&](Vector3 d) { return rot * d; };
  Quad(P(h.x, -h.y, -h.z), P(h.x, h.y, -h.z), P(h.x, h.y, h.z), P(h.x, -h.y, h.z), N({1, 0, 0}), colour);
  Quad(P(-h.x, -h.y, -h.z), P(-h.x, h.y, -h.z), P(-h.x, h.y, h.z), P(-h.x, -h.y, h.z), N({-1, 0, 0}), colour);
  Quad(P(-h.x, h.y, -h.z), P(-h.x, h.y, h.z), P(h.x, h.y, h.z), P(h.x, h.y, -h.z), N({0, 1, 0}), colour);
  Quad(P(-h.x, -h.y, -h.z), P(-h.x, -h.y, h.z), P(h.x, -h.y, h.z), P(h.x, -h.y, -h.z), N({0, -1, 0}), colour);
  Quad(P(-h.x, -h.y, h.z), P(-h.x, h.y, h.z), P(h.x, h.y, h.z), P(h.x, -h.y, h.z), N({0, 0, 1}), colour);
  Quad(P(-h.x, -h.y, -h.z), P(-h.x, h.y, -h.z), P(h.x, h.y, -h.z), P(h.x, -h.y, -h.z), N({0, 0, -1}), colour);
}

void MeshBuilder::Prism(Vector3 base, float r, float y0, float y1, int sides, Color colour, float topRadius) {
  const float rt = topRadius < 0 ? r : topRadius;
  for (int i = 0; i < sides; ++i) {
    float a0 = 2 * tw::Mathf::PI * i / sides, a1 = 2 * tw::Mathf::PI * (i + 1) / sides;
    Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    Vector3 mid = (d0 + d1).Normalized();
    // Tilts the side normal by the taper: radius 1 to 0 over height 1 adds 1 to y, a normal 45
    // degrees up. The lower bound on the height avoids a division by zero.
    Vector3 slope{0, (r - rt) / std::max(y1 - y0, 1e-3f), 0};
    Vector3 nrm = (mid + slope).Normalized();
    Quad(base + d0 * r + Vector3(0, y0, 0), base + d0 * rt + Vector3(0, y1, 0), base + d1 * rt + Vector3(0, y1, 0),
         base + d1 * r + Vector3(0, y0, 0), nrm, colour);
    if (r > 0) {
      uint32_t c = Add(base + Vector3(0, y0, 0), {0, -1, 0}, {0.5f, 0.5f}, colour);
      uint32_t p0 = Add(base + d0 * r + Vector3(0, y0, 0), {0, -1, 0}, {}, colour);
      uint32_t p1 = Add(base + d1 * r + Vector3(0, y0, 0), {0, -1, 0}, {}, colour);
      Tri(c, p0, p1, {0, -1, 0});
    }
    // A radius of 0 needs no cap, so `topRadius` 0 gives a cone.
    if (rt > 0) {
      uint32_t c = Add(base + Vector3(0, y1, 0), {0, 1, 0}, {0.5f, 0.5f}, colour);
      uint32_t p0 = Add(base + d0 * rt + Vector3(0, y1, 0), {0, 1, 0}, {}, colour);
      uint32_t p1 = Add(base + d1 * rt + Vector3(0, y1, 0), {0, 1, 0}, {}, colour);
      Tri(c, p0, p1, {0, 1, 0});
    }
  }
}

void MeshBuilder::Sphere(Vector3 c, float r, int lon, int lat, Color colour) {
  auto base = static_cast<uint32_t>(v.size());
  for (int j = 0; j <= lat; ++j) {
    float th = tw::Mathf::PI * j / lat;
    for (int i = 0; i <= lon; ++i) {
      float ph = 2 * tw::Mathf::PI * i / lon;
      Vector3 d{std::sin(th) * std::cos(ph), -std::cos(th), std::sin(th) * std::sin(ph)};
      Add(c + d * r, d, {static_cast<float>(i) / lon, static_cast<float>(j) / lat}, colour);
    }
  }
  auto w = static_cast<uint32_t>(lon + 1);
  for (int j = 0; j < lat; ++j)
    for (int i = 0; i < lon; ++i) {
      uint32_t k = base + static_cast<uint32_t>(j) * w + static_cast<uint32_t>(i);
      // Each cell has two triangles, but at the poles one of them has two corners on the same
      // point and is left out. The summed normals point outward. With lon 8 and lat 4 this gives
      // 45 vertices and 48 triangles.
      if (j > 0) Tri(k, k + 1, k + w + 1, n[k] + n[k + 1] + n[k + w + 1]);
      if (j < lat - 1) Tri(k, k + w + 1, k + w, n[k] + n[k + w + 1] + n[k + w]);
    }
}

void MeshBuilder::Append(const MeshBuilder& o, Vector3 offset) {
  // Taken before anything is added, since the other builder's indices count from 0. Moving keeps
  // the winding, so the triangles are copied without Tri. `o` must not be this builder, whose
  // arrays grow in the loops.
  auto base = static_cast<uint32_t>(v.size());
  for (size_t i = 0; i < o.v.size(); ++i) {
    v.push_back(o.v[i] + offset);
    n.push_back(o.n[i]);
    uv.push_back(o.uv[i]);
    col.push_back(o.col[i]);
  }
  for (uint32_t i : o.t) t.push_back(base + i);
}

tw::MeshPtr MeshBuilder::Make(const std::string& name, bool colours) const {
  auto m = std::make_shared<tw::Mesh>(name);
  m->SetVertices(v);
  m->SetNormals(n);
  m->SetUV(uv);
  if (colours) m->SetColors(col);
  m->SetTriangles(t);
  m->RecalculateBounds();
  return m;
}
