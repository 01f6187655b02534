#include "platform/render/Mesh.h"

#include <string>

#include "platform/base/Log.h"

namespace tw {

Mesh::Mesh(const Mesh& o)
    : Object(o),
      name(o.name),
      vertices_(o.vertices_),
      normals_(o.normals_),
      uv_(o.uv_),
      uv2_(o.uv2_),
      colors_(o.colors_),
      tangents_(o.tangents_),
      submeshes_(o.submeshes_),
      bounds_(o.bounds_),
      dynamic_(o.dynamic_) {}

namespace {
template <class T>
void KeepIfMatching(std::vector<T>& v, size_t n) {
  if (v.size() != n) v.clear();
}
}  // namespace

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  size_t n = vertices_.size();
  KeepIfMatching(normals_, n);
  KeepIfMatching(uv_, n);
  KeepIfMatching(uv2_, n);
  KeepIfMatching(colors_, n);
  KeepIfMatching(tangents_, n);
  RecalculateBounds();
  Touch();
}

#define TW_MESH_SETTER(Fn, member, Type)                                                              \
  void Mesh::Fn(std::vector<Type> x) {                                                                \
    if (!x.empty() && x.size() != vertices_.size()) {                                                 \
      Log::Error(std::string("Mesh ") + name + ": " #Fn " needs one value per vertex (" +              \
                 std::to_string(vertices_.size()) + "), got " + std::to_string(x.size()));            \
      return;                                                                                         \
    }                                                                                                 \
    member = std::move(x);                                                                            \
    Touch();                                                                                          \
  }
TW_MESH_SETTER(SetNormals, normals_, Vector3)
TW_MESH_SETTER(SetUV, uv_, Vector2)
TW_MESH_SETTER(SetUV2, uv2_, Vector2)
TW_MESH_SETTER(SetColors, colors_, Color)
TW_MESH_SETTER(SetTangents, tangents_, Vector4)
#undef TW_MESH_SETTER

void Mesh::SetSubMeshCount(int n) {
  if (n < 1) n = 1;
  submeshes_.resize(static_cast<size_t>(n));
  Touch();
}

void Mesh::SetTriangles(std::vector<uint32_t> tris, int submesh) {
  if (submesh < 0) {
    Log::Error("Mesh " + name + ": negative submesh index");
    return;
  }
  if (submesh >= SubMeshCount()) SetSubMeshCount(submesh + 1);
  auto& dst = submeshes_[static_cast<size_t>(submesh)];
  if (tris.size() % 3 != 0) {
    Log::Error("Mesh " + name + ": triangle index count " + std::to_string(tris.size()) + " is not a multiple of 3");
    dst.clear();
    Touch();
    return;
  }
  for (uint32_t i : tris)
    if (i >= vertices_.size()) {
      Log::Error("Mesh " + name + ": triangle index " + std::to_string(i) + " out of range (" +
                 std::to_string(vertices_.size()) + " vertices)");
      dst.clear();
      Touch();
      return;
    }
  dst = std::move(tris);
  Touch();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
  static const std::vector<uint32_t> empty;
  if (submesh < 0 || submesh >= SubMeshCount()) return empty;
  return submeshes_[static_cast<size_t>(submesh)];
}

std::vector<uint32_t> Mesh::AllTriangles() const {
  std::vector<uint32_t> out;
  for (const auto& s : submeshes_) out.insert(out.end(), s.begin(), s.end());
  return out;
}

int Mesh::IndexCount() const {
  size_t n = 0;
  for (const auto& s : submeshes_) n += s.size();
  return static_cast<int>(n);
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 mn = vertices_[0], mx = vertices_[0];
  for (const Vector3& v : vertices_) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size());
  for (const auto& s : submeshes_)
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      const Vector3 &a = vertices_[s[i]], &b = vertices_[s[i + 1]], &c = vertices_[s[i + 2]];
      // Left-handed, clockwise front faces: (b - a) x (c - a) points out.
      Vector3 f = Vector3::Cross(b - a, c - a);
      n[s[i]] += f;
      n[s[i + 1]] += f;
      n[s[i + 2]] += f;
    }
  for (auto& v : n) v = v.Normalized();
  normals_ = std::move(n);
  Touch();
}

void Mesh::RecalculateTangents() {
  size_t n = vertices_.size();
  if (uv_.size() != n || normals_.size() != n) {
    tangents_.assign(n, Vector4(1, 0, 0, 1));
    Touch();
    return;
  }
  std::vector<Vector3> tan(n), bit(n);
  for (const auto& s : submeshes_)
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      uint32_t i0 = s[i], i1 = s[i + 1], i2 = s[i + 2];
      Vector3 e1 = vertices_[i1] - vertices_[i0], e2 = vertices_[i2] - vertices_[i0];
      Vector2 d1 = uv_[i1] - uv_[i0], d2 = uv_[i2] - uv_[i0];
      float r = d1.x * d2.y - d2.x * d1.y;
      if (std::fabs(r) < 1e-12f) continue;
      r = 1.0f / r;
      Vector3 t = (e1 * d2.y - e2 * d1.y) * r;
      Vector3 b = (e2 * d1.x - e1 * d2.x) * r;
      for (uint32_t k : {i0, i1, i2}) {
        tan[k] += t;
        bit[k] += b;
      }
    }
  tangents_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    Vector3 nn = normals_[i];
    Vector3 t = (tan[i] - nn * Vector3::Dot(nn, tan[i])).Normalized();
    if (t.SqrMagnitude() == 0) t = Vector3::right();
    float w = Vector3::Dot(Vector3::Cross(nn, t), bit[i]) < 0 ? -1.0f : 1.0f;
    tangents_[i] = Vector4(t, w);
  }
  Touch();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  uv2_.clear();
  colors_.clear();
  tangents_.clear();
  submeshes_.assign(1, {});
  bounds_ = {};
  Touch();
}

void Mesh::Assign(std::vector<Vector3> vertices, std::vector<Color> colors, std::vector<Vector2> uv,
                  std::vector<uint32_t> triangles) {
  Clear();
  SetVertices(std::move(vertices));
  SetColors(std::move(colors));
  SetUV(std::move(uv));
  SetTriangles(std::move(triangles));
}

}  // namespace tw
