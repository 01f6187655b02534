/*
 * Turns particle hits into tracks. Awake finds the particle system and switches on its collision
 * messages, without which OnParticleCollision has nothing to work on. Each hit then either spawns
 * a timed copy of the track prefab or is traced down to a GPU surface and stamped into its canvas.
 */
#include "tracks/Trevalon_Particles.h"

#include "platform/base/Log.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "tracks/Trevalon_Object.h"
#include "tracks/Trevalon_Track.h"

void Trevalon_Particles::Awake() {
  if (!Enabled()) return;
  collisionEvents.clear();
  collisionEvents.reserve(32);
  particles = gameObject()->GetComponent<tw::ParticleSystem>();
  if (!particles) {
    tw::Log::Error("Trevalon Particles - please apply the behaviour to the correct object with particle system");
    SetEnabled(false);
    return;
  }
  particles->collisionEnabled = true;
  particles->sendCollisionMessages = true;
}

void Trevalon_Particles::OnParticleCollision(tw::GameObject* other) {
  tw::ParticleSystem* ps = particles.get();
  if (!ps) return;
  int n = ps->GetCollisionEvents(other, collisionEvents);
  for (int i = 0; i < n; ++i) {
    // Raised by half a unit so that the downward ray starts above the surface it has to find, not
    // on it.
    tw::Vector3 above = collisionEvents[static_cast<size_t>(i)].intersection + tw::Vector3(0, 0.5f, 0);
    if (CustomTrack && TrackPrefab) {
      tw::GameObject* copy = tw::Instantiate(TrackPrefab->gameObject(), above, tw::Quaternion::identity());
      tw::Destroy(copy, TrackLifeTime);
      continue;
    }
    // The ray supplies the texture coordinate that places the stamp; the hit position alone does
    // not.
    if (!tw::Physics::Raycast(above, tw::Vector3::down(), downHit)) continue;
    tw::GameObject* hitObject = downHit.gameObject();
    auto* surface = hitObject ? hitObject->GetComponent<Trevalon_Object>() : nullptr;
    // A vertex (CPU) surface has no canvas: sending it a stamp would only make it report and
    // switch itself off, so its hits are passed over.
    if (!surface || !surface->tvl_UseGPUbasedType) continue;
    surface->fGPUbased_CreateTrack(downHit.textureCoord, TrackSize, TrackGraphic, AdditionalBrush, 0);
  }
}
