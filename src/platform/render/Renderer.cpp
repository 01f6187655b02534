/*
 * Tracks the live renderers in one list and gives a renderer private material copies when they are
 * asked for. Constructors append to the list and the destructor removes through the stored index,
 * which must match the renderer's position.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

namespace tw {

namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> r;
  return r;
}
}  // namespace

Renderer::Renderer() {
  registryIndex_ = Registry().size();
  Registry().push_back(this);
}

Renderer::Renderer(const Renderer& o) : Component(o), forceRenderingOff(o.forceRenderingOff), materials_(o.materials_) {
  registryIndex_ = Registry().size();
  Registry().push_back(this);
}

Renderer::~Renderer() {
  auto& r = Registry();
  // Swap-remove keeps removal O(1); the render system sorts what it draws anyway.
  if (registryIndex_ < r.size() && r[registryIndex_] == this) {
    // Removing A from [A, B, C] gives [C, B], and C's index becomes 0.
    r[registryIndex_] = r.back();
    r[registryIndex_]->registryIndex_ = registryIndex_;
    r.pop_back();
  }
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

void Renderer::SetSharedMaterial(MaterialPtr m) {
  if (materials_.empty())
    materials_.push_back(std::move(m));
  else
    materials_[0] = std::move(m);
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> m) { materials_ = std::move(m); }

bool Renderer::IsOwned(const Material* m) const {
  return std::find(owned_->begin(), owned_->end(), m) != owned_->end();
}

MaterialPtr Renderer::MaterialAt(int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= materials_.size()) return nullptr;
  // A reference, so the copy replaces the slot itself and `sharedMaterial()` returns that copy
  // from then on. Two slots holding the same material end up with two separate copies.
  MaterialPtr& m = materials_[static_cast<size_t>(slot)];
  if (!m) return nullptr;
  if (!IsOwned(m.get())) {
    auto copy = std::make_shared<Material>(*m);
    copy->name = m->name + " (Instance)";
    m = copy;
    owned_->push_back(copy.get());
  }
  return m;
}

MaterialPtr Renderer::material() { return MaterialAt(0); }

std::vector<MaterialPtr> Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i) MaterialAt(static_cast<int>(i));
  return materials_;
}

}  // namespace tw
