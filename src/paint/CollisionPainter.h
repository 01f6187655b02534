#pragma once
#include "paint/Brush.h"
#include "platform/scene/Component.h"

/// Paints a splat on a paint target at every contact point of its object with it, when the
/// contact begins and at every physics step while it lasts.
class CollisionPainter final : public tw::Component {
  TW_COMPONENT(CollisionPainter)

 public:
  Brush brush;
  /// Before each splat, paint into a random channel 0 to 3.
  bool RandomChannel = false;

  void OnCollisionEnter(const tw::Collision& collision) override { PaintCollisionContacts(collision); }
  void OnCollisionStay(const tw::Collision& collision) override { PaintCollisionContacts(collision); }
  void PaintCollisionContacts(const tw::Collision& collision);
};
