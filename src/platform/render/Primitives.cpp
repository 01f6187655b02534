/*
 * Generates the vertex, normal, texture coordinate and index arrays of the basic shapes and can
 * wrap one in a new game object. Flat shapes are laid out by Builder::Face, while the sphere and
 * cylinder fill the arrays themselves and leave the winding to OrientByNormals. Make then hands
 * the arrays to a Mesh. CreatePrimitive builds a fresh mesh at each call, but the unit square and
 * the default material are shared statics.
 */
#include "platform/render/Primitives.h"

#include <cmath>

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace tw {

namespace {

// Collects one mesh. The entries of `v`, `n` and `uv` at one index describe the same vertex, so
// the three must grow together; `t` holds three indices per triangle.
struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;

  /// A grid on a face: `u` and `v` span it with cross(u, v) = -normal, so it winds clockwise
  /// seen from the side the normal points to.
  void Face(Vector3 c, Vector3 normal, Vector3 u, Vector3 vv, int su = 1, int sv = 1) {
    // Indices are relative to the vertices already present, so faces can be appended one after
    // another.
    auto base = static_cast<uint32_t>(v.size());
    for (int j = 0; j <= sv; ++j)
      for (int i = 0; i <= su; ++i) {
        float a = static_cast<float>(i) / su, b = static_cast<float>(j) / sv;
        // Maps a and b from 0..1 to -1..1, so `u` and `vv` are half extents and `c` is the middle
        // of the face.
        v.push_back(c + u * (a * 2 - 1) + vv * (b * 2 - 1));
        n.push_back(normal);
        uv.emplace_back(a, b);
      }
    auto w = static_cast<uint32_t>(su + 1);
    for (int j = 0; j < sv; ++j)
      for (int i = 0; i < su; ++i) {
        uint32_t k = base + static_cast<uint32_t>(j) * w + static_cast<uint32_t>(i);
        // Two triangles per cell. With su = sv = 1 and base 0, w is 2 and the cell gives 0, 2, 3
        // and 0, 3, 1.
        t.insert(t.end(), {k, k + w, k + w + 1, k, k + w + 1, k + 1});
      }
  }

  /// Makes every triangle face along its vertices' normals.
  void OrientByNormals() {
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      // The cross product of two edges points to the side the triangle faces; if it opposes the
      // summed vertex normals, swapping two indices flips the winding.
      Vector3 f = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      if (Vector3::Dot(f, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) < 0) std::swap(t[i + 1], t[i + 2]);
    }
  }

  // Moves the arrays out, so a Builder makes one mesh. Tangents come last because they depend on
  // the data set before them.
  MeshPtr Make(const char* name) {
    auto m = std::make_shared<Mesh>(name);
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(t));
    m->RecalculateTangents();
    return m;
  }
};

}  // namespace

namespace MeshPrimitives {

// Each face has its own four corners, 24 vertices in total, so normals stay flat and edges hard.
MeshPtr Cube(Vector3 s) {
  Builder b;
  Vector3 h = s * 0.5f;
  b.Face({h.x, 0, 0}, {1, 0, 0}, {0, 0, h.z}, {0, h.y, 0});
  b.Face({-h.x, 0, 0}, {-1, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});
  b.Face({0, h.y, 0}, {0, 1, 0}, {h.x, 0, 0}, {0, 0, h.z});
  b.Face({0, -h.y, 0}, {0, -1, 0}, {h.x, 0, 0}, {0, 0, -h.z});
  b.Face({0, 0, h.z}, {0, 0, 1}, {-h.x, 0, 0}, {0, h.y, 0});
  b.Face({0, 0, -h.z}, {0, 0, -1}, {h.x, 0, 0}, {0, h.y, 0});
  return b.Make("Cube");
}

MeshPtr Quad(float w, float h) {
  Builder b;
  b.Face({}, {0, 0, -1}, {w * 0.5f, 0, 0}, {0, h * 0.5f, 0});
  return b.Make("Quad");
}

// Built at the first call and then shared, so a change to this mesh shows wherever it is drawn. It
// winds to face -z like Quad, but gets no normals or tangents.
const MeshPtr& UnitSquare() {
  static const MeshPtr q = [] {
    auto m = std::make_shared<Mesh>("unit square");
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    m->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m->SetTriangles({0, 2, 1, 0, 3, 2});
    return m;
  }();
  return q;
}

MeshPtr Plane(float w, float d, int xs, int zs) {
  Builder b;
  // Segment counts below 1 become 1, since Face divides by them.
  b.Face({}, {0, 1, 0}, {w * 0.5f, 0, 0}, {0, 0, d * 0.5f}, xs < 1 ? 1 : xs, zs < 1 ? 1 : zs);
  return b.Make("Plane");
}

MeshPtr Sphere(float r, int lon, int lat) {
  lon = lon < 3 ? 3 : lon;
  lat = lat < 2 ? 2 : lat;
  Builder b;
  for (int j = 0; j <= lat; ++j) {
    float th = Mathf::PI * static_cast<float>(j) / lat;
    // The column at i = lon repeats the positions of i = 0 with u = 1 instead of 0, so the texture
    // closes at the seam without running backwards.
    for (int i = 0; i <= lon; ++i) {
      float ph = 2 * Mathf::PI * static_cast<float>(i) / lon;
      Vector3 d{std::sin(th) * std::cos(ph), -std::cos(th), std::sin(th) * std::sin(ph)};
      b.v.push_back(d * r);
      b.n.push_back(d);
      b.uv.emplace_back(static_cast<float>(i) / lon, static_cast<float>(j) / lat);
    }
  }
  auto w = static_cast<uint32_t>(lon + 1);
  for (int j = 0; j < lat; ++j)
    for (int i = 0; i < lon; ++i) {
      uint32_t k = static_cast<uint32_t>(j) * w + static_cast<uint32_t>(i);
      // At each pole a whole row shares one point, so the triangle with two corners there would
      // have no area and is left out. The defaults give 24 * 16 * 2 - 48 = 720 triangles.
      if (j > 0) b.t.insert(b.t.end(), {k, k + 1, k + w + 1});
      if (j < lat - 1) b.t.insert(b.t.end(), {k, k + w + 1, k + w});
    }
  // The loops above wind the triangles inward; this turns them outward.
  b.OrientByNormals();
  return b.Make("Sphere");
}

MeshPtr Cylinder(float r, float h, int segs) {
  segs = segs < 3 ? 3 : segs;
  Builder b;
  float y0 = -h * 0.5f, y1 = h * 0.5f;
  for (int i = 0; i <= segs; ++i) {
    float ph = 2 * Mathf::PI * static_cast<float>(i) / segs;
    Vector3 d{std::cos(ph), 0, std::sin(ph)};
    float u = static_cast<float>(i) / segs;
    b.v.push_back(d * r + Vector3(0, y0, 0));
    b.n.push_back(d);
    b.uv.emplace_back(u, 0);
    b.v.push_back(d * r + Vector3(0, y1, 0));
    b.n.push_back(d);
    b.uv.emplace_back(u, 1);
  }
  for (int i = 0; i < segs; ++i) {
    auto k = static_cast<uint32_t>(i * 2);
    b.t.insert(b.t.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
  }
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? y1 : y0;
    Vector3 nn{0, cap ? 1.0f : -1.0f, 0};
    // Caps repeat the rim vertices with a vertical normal, as the side's normals point outward.
    // Both caps are wound alike, facing down, and OrientByNormals flips the top one.
    auto c = static_cast<uint32_t>(b.v.size());
    b.v.emplace_back(0, y, 0);
    b.n.push_back(nn);
    b.uv.emplace_back(0.5f, 0.5f);
    for (int i = 0; i <= segs; ++i) {
      float ph = 2 * Mathf::PI * static_cast<float>(i) / segs;
      b.v.emplace_back(std::cos(ph) * r, y, std::sin(ph) * r);
      b.n.push_back(nn);
      b.uv.emplace_back(0.5f + 0.5f * std::cos(ph), 0.5f + 0.5f * std::sin(ph));
    }
    for (int i = 0; i < segs; ++i)
      b.t.insert(b.t.end(), {c, c + 1 + static_cast<uint32_t>(i), c + 2 + static_cast<uint32_t>(i)});
  }
  b.OrientByNormals();
  return b.Make("Cylinder");
}

}  // namespace MeshPrimitives

const MaterialPtr& DefaultMaterial() {
  static MaterialPtr m = Material::Create("Trailweave/Lit", "Default-Material");
  return m;
}

GameObject* CreatePrimitive(PrimitiveType type, const std::string& name, MaterialPtr material, Transform* parent) {
  // Indexed by the enum's value, so the order must match PrimitiveType.
  static const char* names[] = {"Cube", "Quad", "Plane", "Sphere", "Cylinder"};
  GameObject* go = GameObject::Create(name.empty() ? names[static_cast<int>(type)] : name, parent);
  MeshPtr mesh;
  switch (type) {
    case PrimitiveType::Cube: mesh = MeshPrimitives::Cube(); break;
    case PrimitiveType::Quad: mesh = MeshPrimitives::Quad(); break;
    case PrimitiveType::Plane: mesh = MeshPrimitives::Plane(); break;
    case PrimitiveType::Sphere: mesh = MeshPrimitives::Sphere(); break;
    case PrimitiveType::Cylinder: mesh = MeshPrimitives::Cylinder(); break;
  }
  go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(material ? std::move(material) : DefaultMaterial());
  return go;
}

}  // namespace tw
