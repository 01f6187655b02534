/*
 * Joins chosen submeshes of several meshes into one target. A first pass drops unusable entries
 * and notes which optional attributes occur; a second appends the remaining vertices, attributes
 * and shifted indices to local arrays. The target is rewritten last, so one that is also a source
 * is read before it is cleared.
 */
#include "platform/render/CombineInstance.h"

namespace tw {

void CombineMeshes(Mesh& target, const std::vector<CombineInstance>& entries, bool mergeSubMeshes, bool useMatrices) {
  bool anyNormals = false, anyUV = false, anyUV2 = false, anyColors = false, anyTangents = false;
  std::vector<const CombineInstance*> kept;
  for (const auto& e : entries) {
    if (!e.mesh || e.mesh->VertexCount() == 0) continue;  // empty entries leave nothing behind
    if (e.subMeshIndex < 0 || e.subMeshIndex >= e.mesh->SubMeshCount()) continue;
    kept.push_back(&e);
    // One mesh with an attribute turns it on for the whole result; meshes lacking it are padded to
    // keep the arrays aligned.
    anyNormals |= !e.mesh->Normals().empty();
    anyUV |= !e.mesh->UV().empty();
    anyUV2 |= !e.mesh->UV2().empty();
    anyColors |= !e.mesh->Colors().empty();
    anyTangents |= !e.mesh->Tangents().empty();
  }
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv, uv2;
  std::vector<Color> col;
  std::vector<Vector4> tan;
  std::vector<std::vector<uint32_t>> subs;
  if (mergeSubMeshes) subs.emplace_back();
  for (const CombineInstance* e : kept) {
    const Mesh& m = *e->mesh;
    Matrix4x4 mat = useMatrices ? e->transform : Matrix4x4::identity();
    // Normals go through the inverse transpose so that non-uniform scale keeps them upright.
    Matrix4x4 nmat = mat.Inverse().Transpose();
    // After 100 earlier vertices, index 3 becomes 103. The whole vertex array is copied per entry,
    // even when its submesh uses few of them.
    auto base = static_cast<uint32_t>(v.size());
    size_t count = m.Vertices().size();
    for (const Vector3& p : m.Vertices()) v.push_back(mat.MultiplyPoint3x4(p));
    if (anyNormals) {
      if (m.Normals().size() == count)
        for (const Vector3& q : m.Normals()) n.push_back(nmat.MultiplyVector(q).Normalized());
      else
        n.insert(n.end(), count, Vector3::up());
    }
    auto appendOr = [count](auto& dst, const auto& src, auto fill) {
      if (src.size() == count)
        dst.insert(dst.end(), src.begin(), src.end());
      else
        dst.insert(dst.end(), count, fill);
    };
    if (anyUV) appendOr(uv, m.UV(), Vector2());
    if (anyUV2) appendOr(uv2, m.UV2(), Vector2());
    if (anyColors) appendOr(col, m.Colors(), Color::white());
    if (anyTangents) {
      if (m.Tangents().size() == count)
        for (const Vector4& t : m.Tangents()) {
          // Tangents lie along the surface, so they take the plain matrix, unlike normals.
          Vector3 d = mat.MultiplyVector(Vector3(t.x, t.y, t.z)).Normalized();
          tan.emplace_back(d, t.w);
        }
      else
        tan.insert(tan.end(), count, Vector4(1, 0, 0, 1));
    }
    // Unmerged submeshes are numbered by kept entry: if entry 1 of three is skipped, entry 2
    // becomes submesh 1.
    if (!mergeSubMeshes) subs.emplace_back();
    auto& dst = subs.back();
    for (uint32_t i : m.GetTriangles(e->subMeshIndex)) dst.push_back(base + i);
  }
  target.Clear();
  target.SetVertices(std::move(v));
  if (anyNormals) target.SetNormals(std::move(n));
  if (anyUV) target.SetUV(std::move(uv));
  if (anyUV2) target.SetUV2(std::move(uv2));
  if (anyColors) target.SetColors(std::move(col));
  if (anyTangents) target.SetTangents(std::move(tan));
  // With nothing kept, the target still gets one submesh.
  target.SetSubMeshCount(static_cast<int>(subs.empty() ? 1 : subs.size()));
  for (size_t i = 0; i < subs.size(); ++i) target.SetTriangles(std::move(subs[i]), static_cast<int>(i));
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& entries, bool mergeSubMeshes, bool useMatrices) {
  tw::CombineMeshes(*this, entries, mergeSubMeshes, useMatrices);
}

}  // namespace tw
