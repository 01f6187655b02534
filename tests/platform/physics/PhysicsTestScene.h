#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/scene/GameObject.h"

namespace tw::test {

/// A flat quad of `w` x `d` at y = 0 in local space, facing up, as two triangles with UVs.
inline MeshPtr FlatQuad(float w, float d) {
  auto m = std::make_shared<Mesh>("quad");
  m->SetVertices({{-w / 2, 0, -d / 2}, {-w / 2, 0, d / 2}, {w / 2, 0, d / 2}, {w / 2, 0, -d / 2}});
  m->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m->SetTriangles({0, 1, 2, 0, 2, 3});
  return m;
}

/// An object with one collider, at a world position.
template <class C, class... Args>
C* MakeCollider(const std::string& name, Vector3 position, Args&&... args) {
  GameObject* g = GameObject::Create(name);
  g->transform()->SetPosition(position);
  return g->AddComponent<C>(std::forward<Args>(args)...);
}

/// Records the contact callbacks an object receives, as "Enter:other" lines.
class ContactLog final : public Component {
  TW_COMPONENT(ContactLog)

 public:
  std::vector<std::string> lines;
  std::vector<Collision> collisions;
  void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c); }
  void OnTriggerEnter(Collider* o) override { lines.push_back("TriggerEnter:" + o->gameObject()->name); }
  void OnTriggerStay(Collider* o) override { lines.push_back("TriggerStay:" + o->gameObject()->name); }
  void OnTriggerExit(Collider* o) override { lines.push_back("TriggerExit:" + o->gameObject()->name); }
  /// The lines with runs of the same line folded into one ("TriggerStay:x" once for many steps).
  std::vector<std::string> Folded() const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (out.empty() || out.back() != l) out.push_back(l);
    return out;
  }

 private:
  void Add(const char* what, const Collision& c) {
    lines.push_back(std::string(what) + ":" + (c.gameObject() ? c.gameObject()->name : "?"));
    collisions.push_back(c);
  }
};

}  // namespace tw::test
