#pragma once
#include <vector>

#include "paint/Brush.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

/// Paints where the particles of its object's particle system hit a paint target. The system
/// must collide and send its collision messages (a setting of the scene).
class ParticlePainter final : public tw::Component {
  TW_COMPONENT(ParticlePainter)

 public:
  Brush brush;
  /// Before each reported collision, paint into a random channel 0 or 1 (one for the report).
  bool RandomChannel = false;
  tw::Handle<tw::ParticleSystem> particles;
  std::vector<tw::ParticleCollisionEvent> collisionEvents;

  void Start() override;
  void OnParticleCollision(tw::GameObject* other) override;
};
