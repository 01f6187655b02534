/*
 * Stores a mesh's vertex arrays and submesh indices and derives bounds, normals and tangents from
 * them. Positions come first: the other per-vertex arrays must be empty or match their count when
 * set, and triangle indices are checked against it. Stored changes raise the version through
 * Touch. MoveVertices is the cheap path for a deforming surface: it uses tables that
 * BuildAdjacency makes on demand and TrianglesChanged discards, and a flag telling whether the
 * normals came from the triangles.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"

namespace tw {

// The adjacency tables and normalsFromTriangles_ are not copied, so the first recalculating move
// on a copy does every normal. The version starts again at 1.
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
  // Compared before the move replaces vertices_. The adjacency tables hold only indices, so they
  // stay valid while the count is equal; the normals flag drops either way, as the positions are
  // new.
  const bool sameCount = v.size() == vertices_.size();
  vertices_ = std::move(v);
  size_t n = vertices_.size();
  normalsFromTriangles_ = false;
  if (!sameCount) TrianglesChanged();
  KeepIfMatching(normals_, n);
  KeepIfMatching(uv_, n);
  KeepIfMatching(uv2_, n);
  KeepIfMatching(colors_, n);
  KeepIfMatching(tangents_, n);
  RecalculateBounds();
  Touch();
}

// An empty array is accepted and removes the attribute. A wrong count leaves the old array in
// place, though SetNormals has dropped the flag by then, which costs one full recalculation later.
#define TW_MESH_SETTER(Fn, member, Type)                                                           \
  void Mesh::Fn(std::vector<Type> x) {                                                             \
    if (static_cast<const void*>(&member) == &normals_) normalsFromTriangles_ = false; /* given */ \
    if (!x.empty() && x.size() != vertices_.size()) {                                              \
      Log::Error(std::string("Mesh ") + name + ": " #Fn " needs one value per vertex (" +          \
                 std::to_string(vertices_.size()) + "), got " + std::to_string(x.size()));         \
      return;                                                                                      \
    }                                                                                              \
    member = std::move(x);                                                                         \
    Touch();                                                                                       \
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
  TrianglesChanged();
  Touch();
}

void Mesh::SetTriangles(std::vector<uint32_t> tris, int submesh) {
  if (submesh < 0) {
    Log::Error("Mesh " + name + ": negative submesh index");
    return;
  }
  if (submesh >= SubMeshCount()) SetSubMeshCount(submesh + 1);
  // Taken after the growth above, since a resize may move the submeshes.
  auto& dst = submeshes_[static_cast<size_t>(submesh)];
  TrianglesChanged();
  if (tris.size() % 3 != 0) {
    Log::Error("Mesh " + name + ": triangle index count " + std::to_string(tris.size()) + " is not a multiple of 3");
    dst.clear();
    Touch();
    return;
  }
  // The whole list is checked before it is stored, because the recalculating methods index
  // vertices_ without a check of their own.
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
      // The cross product is twice the triangle's area long and stays unnormalised, which gives
      // the weighting: right-angled legs of 2 and 2 add length 4, legs of 1 and 1 add length 1.
      n[s[i]] += f;
      n[s[i + 1]] += f;
      n[s[i + 2]] += f;
    }
  for (auto& v : n) v = v.Normalized();
  normals_ = std::move(n);
  normalsFromTriangles_ = true;
  Touch();
}

// Needed after any change to the indices or the vertex count. A built adjacencyStart_ has n + 1
// entries, so empty can only mean unbuilt.
void Mesh::TrianglesChanged() {
  normalsFromTriangles_ = false;
  adjacencyStart_.clear();
  adjacency_.clear();
  corners_.clear();
}

void Mesh::BuildAdjacency() {
  const size_t n = vertices_.size();
  // Counts go one slot to the right, so the running sum turns them into start offsets. Triangles
  // (0,1,2) and (0,2,3) on 4 vertices give counts 2,1,2,1, starts 0,2,3,5,6 and adjacency_
  // 0,1,0,0,1,1: the first two entries are vertex 0's triangles.
  adjacencyStart_.assign(n + 1, 0);
  size_t corners = 0;
  for (const auto& s : submeshes_) {
    const size_t used = s.size() - s.size() % 3;
    for (size_t i = 0; i < used; ++i) ++adjacencyStart_[s[i] + 1];
    corners += used;
  }
  for (size_t v = 0; v < n; ++v) adjacencyStart_[v + 1] += adjacencyStart_[v];
  adjacency_.resize(corners);
  corners_.clear();
  corners_.reserve(corners);
  std::vector<uint32_t> fill(adjacencyStart_.begin(), adjacencyStart_.end() - 1);
  uint32_t triangle = 0;
  for (const auto& s : submeshes_)
    for (size_t i = 0; i + 2 < s.size(); i += 3, ++triangle)
      for (size_t k = 0; k < 3; ++k) {
        adjacency_[fill[s[i + k]]++] = triangle;
        corners_.push_back(s[i + k]);
      }
  // MoveVertices raises stampNow_ before comparing, so a stamp of 0 reads as not yet visited.
  stamp_.assign(n, 0);
  stampNow_ = 0;
}

Vector3 Mesh::FaceNormal(uint32_t triangle) const {
  const uint32_t* t = &corners_[static_cast<size_t>(triangle) * 3];
  const Vector3 &a = vertices_[t[0]], &b = vertices_[t[1]], &c = vertices_[t[2]];
  return Vector3::Cross(b - a, c - a);
}

bool Mesh::MoveVertices(const std::vector<Vector3>& v, bool recalculateNormals, Bounds* movedRegion, IndexRange range) {
  if (v.size() != vertices_.size()) {
    Log::Error("Mesh " + name + ": MoveVertices needs one position per vertex (" + std::to_string(vertices_.size()) +
               "), got " + std::to_string(v.size()));
    return false;
  }
  // Only normals made from the current triangles and positions are still right away from the moved
  // vertices; others need the full pass.
  const bool local = recalculateNormals && normalsFromTriangles_ && normals_.size() == vertices_.size();
  if (local && adjacencyStart_.empty()) BuildAdjacency();
  if (local && ++stampNow_ == 0) {  // the stamps wrapped: start them again
    std::fill(stamp_.begin(), stamp_.end(), 0);
    stampNow_ = 1;
  }
  touched_.clear();
  const Vector3 boxMin = bounds_.Min(), boxMax = bounds_.Max();
  bool moved = false, unknown = false;
  Vector3 regionMin, regionMax, rangeMin, rangeMax;
  // Faces of the box that a moved vertex left inwards: the box may shrink there.
  bool leftMin[3] = {false, false, false}, leftMax[3] = {false, false, false};
  const size_t end = std::min(range.end, v.size());
  if (range.first < end) rangeMin = rangeMax = v[range.first];
  for (size_t i = range.first; i < end; ++i) {
    const Vector3 now = v[i], old = vertices_[i];
    rangeMin = Vector3::Min(rangeMin, now);
    rangeMax = Vector3::Max(rangeMax, now);
    if (now.x == old.x && now.y == old.y && now.z == old.z) continue;
    if (!moved) {
      regionMin = regionMax = now;
      moved = true;
    }
    regionMin = Vector3::Min(regionMin, Vector3::Min(now, old));
    regionMax = Vector3::Max(regionMax, Vector3::Max(now, old));
    // The comparisons are negated so that a NaN counts as leaving the face.
    for (int a = 0; a < 3; ++a) {
      if (old[a] == boxMin[a] && !(now[a] <= old[a])) leftMin[a] = true;
      if (old[a] == boxMax[a] && !(now[a] >= old[a])) leftMax[a] = true;
    }
    unknown = unknown || now.x != now.x || now.y != now.y || now.z != now.z;
    vertices_[i] = now;
    // Moving a vertex changes the face normals of its triangles, and so the vertex normals at all
    // their corners. The stamp lists a corner once, however many triangles share it.
    if (local)
      for (uint32_t a = adjacencyStart_[i]; a < adjacencyStart_[i + 1]; ++a) {
        const uint32_t* t = &corners_[static_cast<size_t>(adjacency_[a]) * 3];
        for (const uint32_t* corner = t; corner != t + 3; ++corner) {
          if (stamp_[*corner] == stampNow_) continue;
          stamp_[*corner] = stampNow_;
          touched_.push_back(*corner);
        }
      }
  }
  // Without a move the version, bounds, normals and movedRegion stay as they were, even with
  // recalculateNormals set.
  if (!moved) return false;
  // Every vertex looked at: the range's box is the mesh's, folded as RecalculateBounds folds it.
  // Else the vertices outside the range did not move and lie in the old box, so the new box is
  // the old one grown by the range's, on every face but those a vertex left: there the range
  // must still reach the old face, or only a pass over every vertex can tell how far it shrinks.
  Vector3 mn = Vector3::Min(boxMin, rangeMin), mx = Vector3::Max(boxMax, rangeMax);
  if (range.first == 0 && end == vertices_.size()) {
    mn = rangeMin;
    mx = rangeMax;
    unknown = false;
  } else {
    // Say the box ends at x = 10 and a vertex there moves to 8. If the range still reaches 10, the
    // face stays; if it reaches only 9, a vertex outside the range may or may not be at 10, so all
    // are read.
    for (int a = 0; a < 3; ++a)
      if ((leftMin[a] && !(rangeMin[a] <= boxMin[a])) || (leftMax[a] && !(rangeMax[a] >= boxMax[a]))) unknown = true;
  }
  if (unknown)
    RecalculateBounds();
  else
    bounds_.SetMinMax(mn, mx);
  if (movedRegion) movedRegion->SetMinMax(regionMin, regionMax);
  if (recalculateNormals) {
    if (local) {
      // Waits until every position is final. Entries are in triangle order, so the faces are
      // summed in the same order as in RecalculateNormals.
      for (const uint32_t vertex : touched_) {
        Vector3 sum;
        for (uint32_t a = adjacencyStart_[vertex]; a < adjacencyStart_[vertex + 1]; ++a)
          sum += FaceNormal(adjacency_[a]);
        normals_[vertex] = sum.Normalized();
      }
      normalsFromTriangles_ = true;
      Touch();
    } else {
      RecalculateNormals();  // touches the mesh
    }
  } else {
    // The kept normals no longer fit the positions, so the next recalculating move must do them
    // all.
    normalsFromTriangles_ = false;
    Touch();
  }
  return true;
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
      // Determinant of the two texture edges. Near zero the coordinates collapse to a line or
      // point and give no direction, so the triangle is left out.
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
    // Records mirrored coordinates: with normal (0,0,1) and tangent (1,0,0) the cross product is
    // (0,1,0), so a summed bitangent of (0,-1,0) gives -1.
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
  TrianglesChanged();
  Touch();
}

void Mesh::Assign(std::vector<Vector3> vertices, std::vector<Color> colors, std::vector<Vector2> uv,
                  std::vector<uint32_t> triangles) {
  // Vertices go in before the rest, as colours, coordinates and indices are checked against their
  // count.
  Clear();
  SetVertices(std::move(vertices));
  SetColors(std::move(colors));
  SetUV(std::move(uv));
  SetTriangles(std::move(triangles));
}

}  // namespace tw
