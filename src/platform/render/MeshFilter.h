#pragma once
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace tw {

/// Holds the mesh a mesh renderer draws (and a mesh collider may read).
class MeshFilter final : public Component {
  TW_COMPONENT(MeshFilter)
 public:
  MeshFilter() = default;
  MeshFilter(const MeshFilter& o) : Component(o), sharedMesh_(o.sharedMesh_) {}

  /// The mesh as assigned, shared with everything else using it.
  const MeshPtr& sharedMesh() const { return sharedMesh_; }
  void SetSharedMesh(MeshPtr m) {
    sharedMesh_ = std::move(m);
    owned_ = false;
  }
  /// This filter's own copy, made from the shared mesh on first access (a new empty mesh when
  /// there is none).
  MeshPtr mesh();
  /// Assigns the mesh itself; it counts as this filter's own.
  void SetMesh(MeshPtr m) {
    sharedMesh_ = std::move(m);
    owned_ = true;
  }

 private:
  MeshPtr sharedMesh_;
  bool owned_ = false;
};

}  // namespace tw
