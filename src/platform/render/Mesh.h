#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/IndexRange.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/scene/Object.h"

namespace tw {

struct CombineInstance;

/// Triangle mesh on the CPU: positions, normals, two texture coordinate sets, colours,
/// tangents and 32-bit indices in submeshes. The renderer uploads it when it has changed;
/// colliders read it. Held by std::shared_ptr: meshes are shared assets.
class Mesh final : public Object {
 public:
  Mesh() = default;
  explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
  /// A copy is a new mesh with the same data.
  Mesh(const Mesh& o);

  std::string name;

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  const std::vector<Vector2>& UV() const { return uv_; }
  const std::vector<Vector2>& UV2() const { return uv2_; }
  const std::vector<Color>& Colors() const { return colors_; }
  const std::vector<Vector4>& Tangents() const { return tangents_; }
  /// Setting vertices keeps other attributes only if their count still matches.
  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> n);
  void SetUV(std::vector<Vector2> uv);
  void SetUV2(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> c);
  void SetTangents(std::vector<Vector4> t);

  int SubMeshCount() const { return static_cast<int>(submeshes_.size()); }
  void SetSubMeshCount(int n);
  /// Indices of one submesh (triangles). Out-of-range indices are logged and the submesh left empty.
  void SetTriangles(std::vector<uint32_t> tris, int submesh = 0);
  const std::vector<uint32_t>& GetTriangles(int submesh = 0) const;
  /// Every submesh's indices, one after another.
  std::vector<uint32_t> AllTriangles() const;
  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  int IndexCount() const;

  const Bounds& GetBounds() const { return bounds_; }
  void RecalculateBounds();
  /// Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  /// The same vertices at new positions (one per vertex, else nothing changes and an error is
  /// logged). Other attributes are kept and the bounds follow. With `recalculateNormals` the
  /// normals come out as RecalculateNormals gives them; when they were recalculated before and no
  /// triangle changed since, only those around the moved vertices are worked out again, so a
  /// surface pressed in one place costs that place. `movedRegion`, when given, receives the box
  /// of the moved vertices' old and new positions. Only the vertices in `range` are compared and
  /// taken: the caller knows the others did not move. Returns whether any vertex moved.
  bool MoveVertices(const std::vector<Vector3>& v, bool recalculateNormals, Bounds* movedRegion = nullptr,
                    IndexRange range = IndexRange::All());
  /// Tangents from positions, normals and the first texture coordinates.
  void RecalculateTangents();
  void Clear();
  /// Replaces the whole mesh with coloured, textured triangles in one submesh (effects rebuilt
  /// every frame).
  void Assign(std::vector<Vector3> vertices, std::vector<Color> colors, std::vector<Vector2> uv,
              std::vector<uint32_t> triangles);
  /// Replaces the contents with the entries merged (see CombineInstance.h).
  void CombineMeshes(const std::vector<CombineInstance>& entries, bool mergeSubMeshes = true, bool useMatrices = true);
  /// A hint that the mesh changes often (kept in a dynamic buffer).
  void MarkDynamic() { dynamic_ = true; }
  bool IsDynamic() const { return dynamic_; }

  /// Grows on every change; the renderer and colliders compare it with what they uploaded.
  uint64_t Version() const { return version_; }
  void Touch() { ++version_; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_, uv2_;
  std::vector<Color> colors_;
  std::vector<Vector4> tangents_;
  std::vector<std::vector<uint32_t>> submeshes_{1};
  Bounds bounds_;
  bool dynamic_ = false;
  /// The normals are RecalculateNormals' for the current triangles and positions.
  bool normalsFromTriangles_ = false;
  /// Per vertex, the triangles that use it (one entry per corner, in triangle order), built on
  /// the first MoveVertices after a triangle change; `adjacencyStart_` is empty when unbuilt.
  std::vector<uint32_t> adjacencyStart_, adjacency_;
  /// Every triangle's three vertices, numbered through the submeshes in order.
  std::vector<uint32_t> corners_;
  /// Scratch of MoveVertices: vertices to renormalise, and a per-vertex stamp.
  std::vector<uint32_t> touched_, stamp_;
  uint32_t stampNow_ = 0;
  void TrianglesChanged();
  void BuildAdjacency();
  Vector3 FaceNormal(uint32_t triangle) const;
  uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace tw
