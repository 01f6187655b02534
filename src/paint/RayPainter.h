#pragma once
#include "paint/Brush.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"

/// Casts a short ray from its object every frame and paints where it meets a paint target.
/// The ray's offset and direction are in world axes: turning the object does not turn the ray.
class RayPainter final : public tw::Component {
  TW_COMPONENT(RayPainter)

 public:
  Brush brush;
  /// Before each splat, paint into a random channel 0 to 3.
  bool RandomChannel = false;
  tw::Vector3 OffsetStart{0, 0, 0};
  /// Carried with the painter; nothing reads it.
  tw::Vector3 OffsetEnd{0, 0, 0};
  tw::Vector3 RayDirection{0, -1, 0};
  float RayLenght = 1.0f;
  /// Layers the ray is cast against (none by default: it never hits).
  int CollisionLayers = 0;
  tw::RaycastHit lastHit;

  void Update() override { RaycastAndPaint(); }
  void RaycastAndPaint();
  void PaintHit(const tw::RaycastHit& hit);
};
