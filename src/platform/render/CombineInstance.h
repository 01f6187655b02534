#pragma once
#include <memory>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"

namespace tw {

/// One entry of a mesh merge: a submesh of a mesh placed by a matrix. An entry without a mesh,
/// or with an empty one, is skipped.
struct CombineInstance {
  std::shared_ptr<Mesh> mesh;
  int subMeshIndex = 0;
  Matrix4x4 transform;
};

/// Replaces `target`'s contents with the entries merged: vertices (and normals, tangents)
/// transformed by each entry's matrix when `useMatrices`, indices offset. With
/// `mergeSubMeshes` the result has one submesh, otherwise one per entry kept.
void CombineMeshes(Mesh& target, const std::vector<CombineInstance>& entries, bool mergeSubMeshes = true,
                   bool useMatrices = true);

}  // namespace tw
