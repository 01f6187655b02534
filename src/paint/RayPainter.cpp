/*
 * Casts a ray from the object's position plus an offset and hands the hit to
 * PaintTarget::PaintObject when the object struck carries a paint target.
 */
#include "paint/RayPainter.h"

#include "paint/PaintTarget.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

void RayPainter::RaycastAndPaint() {
  tw::Vector3 origin = transform()->Position() + OffsetStart;
  tw::RaycastHit hit;
  if (!tw::Physics::Raycast(origin, RayDirection, hit, RayLenght, CollisionLayers)) return;
  // Replaced only by a hit; a miss leaves the previous one in place.
  lastHit = hit;
  PaintHit(lastHit);
}

void RayPainter::PaintHit(const tw::RaycastHit& hit) {
  tw::GameObject* go = hit.gameObject();
  PaintTarget* target = go ? go->GetComponent<PaintTarget>() : nullptr;
  if (!target) return;
  if (RandomChannel) brush.splatChannel = tw::Random::Range(0, 4);
  PaintTarget::PaintObject(target, hit.point, hit.normal, brush, tw::Quaternion::Euler({0, 45, 0}));
}
