/*
 * Splats the brush onto the PaintTarget of the other object at each contact, skipping contacts
 * whose object has none.
 */
#include "paint/CollisionPainter.h"

#include "paint/PaintTarget.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/GameObject.h"

void CollisionPainter::PaintCollisionContacts(const tw::Collision& collision) {
  for (const tw::ContactPoint& contact : collision.contacts) {
    tw::Collider* other = contact.otherCollider.get();
    PaintTarget* target = other && other->gameObject() ? other->gameObject()->GetComponent<PaintTarget>() : nullptr;
    if (!target) continue;
    // The draw is stored in the brush itself, so the last channel stays after RandomChannel is
    // switched off.
    if (RandomChannel) brush.splatChannel = tw::Random::Range(0, 4);
    PaintTarget::PaintObject(target, contact.point, contact.normal, brush, tw::Quaternion::identity());
  }
}
