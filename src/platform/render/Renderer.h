#pragma once
#include <memory>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace tw {

class Camera;

/// Base of everything drawn in the scene (mesh renderers, trails, particles): its materials,
/// one per submesh, and its world bounds. `material()` is the renderer's own copy, made on first
/// access; `sharedMaterial()` is the material as assigned, shared with everything else using it.
class Renderer : public Component {
 public:
  Renderer();
  Renderer(const Renderer& o);
  ~Renderer() override;

  /// Slot 0 as assigned (shared).
  MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void SetSharedMaterial(MaterialPtr m);
  const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<MaterialPtr> m);
  /// This renderer's own copy of slot 0, made from the shared one on first access (nullptr when
  /// there is no material).
  MaterialPtr material();
  /// Assigns slot 0 (the material itself, not a copy).
  void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }
  /// Own copies of every slot, made on first access.
  std::vector<MaterialPtr> materials();
  /// Own copy of one slot (nullptr when out of range).
  MaterialPtr MaterialAt(int slot);
  void SetMaterials(std::vector<MaterialPtr> m) { SetSharedMaterials(std::move(m)); }

  /// Bounds in world space.
  virtual Bounds bounds() const = 0;
  /// False skips drawing without disabling the component.
  bool forceRenderingOff = false;

  /// Every renderer alive, in creation order (the render system walks it).
  static const std::vector<Renderer*>& All();

  /// The mesh to draw for `camera` and its object-to-world matrix; nullptr draws nothing.
  /// Called once per camera per frame; ribbons and particles build their mesh here.
  virtual std::shared_ptr<Mesh> MeshForCamera(const Camera& camera, Matrix4x4& objectToWorld) = 0;

 private:
  bool IsOwned(const Material* m) const;
  std::vector<MaterialPtr> materials_;
  /// Copies made by material(); a copied renderer makes its own again.
  Transient<std::vector<const Material*>> owned_;
  size_t registryIndex_ = 0;
};

}  // namespace tw
