/*
 * Gives a filter its own mesh on demand: the shared one is cloned once, and later calls return
 * that clone.
 */
#include "platform/render/MeshFilter.h"

namespace tw {

MeshPtr MeshFilter::mesh() {
  if (!owned_) {
    if (sharedMesh_) {
      auto copy = std::make_shared<Mesh>(*sharedMesh_);
      copy->name = sharedMesh_->name + " Instance";
      sharedMesh_ = copy;
    } else {
      sharedMesh_ = std::make_shared<Mesh>();
    }
    owned_ = true;
  }
  return sharedMesh_;
}

}  // namespace tw
