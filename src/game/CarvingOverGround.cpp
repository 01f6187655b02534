/*
 * Destroys each child part whose short downward ray meets no collider on the ground layers.
 */
#include "game/CarvingOverGround.h"

#include <vector>

#include "carving/DestructibleTrunk.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

// The children are listed before the checks, so destroying one can't disturb the walk.
void CarvingOverGround::Start() {
  std::vector<tw::GameObject*> parts;
  for (tw::Transform* c : transform()->Children()) parts.push_back(c->gameObject());
  for (tw::GameObject* part : parts) {
    // The point to look under: a trunk's face centre, or the part's own place halfway along.
    tw::Vector3 at = part->transform()->Position();
    if (auto* trunk = part->GetComponent<DestructibleTrunk>())
      at += tw::Vector3{trunk->FaceSize().x * 0.5f, 0, trunk->FaceSize().y * 0.5f};
    else
      at += tw::Vector3{0, 0, 5 * part->transform()->LocalScale().z};
    // The ray spans 2 above the point to 2 below, so slightly raised ground still counts.
    if (!tw::Physics::Raycast(at + tw::Vector3{0, 2, 0}, tw::Vector3::down(), 4.0f, groundLayers,
                              tw::QueryTriggerInteraction::Ignore))
      tw::Destroy(part);
  }
}
