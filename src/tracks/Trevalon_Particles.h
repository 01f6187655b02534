#pragma once
#include <vector>

#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Trevalon_Track;

/// Leaves tracks where the particles of its object's particle system hit something: it stamps
/// into the canvas of the surface found straight below each hit or, in custom mode, places a
/// short-lived copy of a track emitter just above it.
class Trevalon_Particles final : public tw::Component {
  TW_COMPONENT(Trevalon_Particles)

 public:
  /// Place copies of `TrackPrefab` instead of stamping.
  bool CustomTrack = false;
  tw::Handle<Trevalon_Track> TrackPrefab;
  /// Stamp size, canvas pixels.
  float TrackSize = 30;
  tw::TexturePtr TrackGraphic;
  /// Brush material of the stamps (may be none).
  tw::MaterialPtr AdditionalBrush;
  /// Seconds before a placed copy is destroyed.
  float TrackLifeTime = 1;

  /// Takes the particle system and switches its collisions and collision messages on (only when
  /// the component is enabled as it is created).
  void Awake() override;
  void OnParticleCollision(tw::GameObject* other) override;

 private:
  std::vector<tw::ParticleCollisionEvent> collisionEvents;
  tw::Handle<tw::ParticleSystem> particles;
  tw::RaycastHit downHit;
};
