/*
 * During a run, casts a ray down from each active character and stamps a track where it meets the
 * root object's dig surface, keeping each character's last stamp position to space the tracks.
 */
#include "game/CharacterTracks.h"

#include "core/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "tracks/Trevalon_Object.h"

void CharacterTracks::Update() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || gm->Moving <= 0 || gm->GameOver != 0) {
    // Forgetting the last stamps lets the next run press at once, however near it starts.
    pressed[0] = pressed[1] = false;
    return;
  }
  tw::GameObject* root = gm->BG_Parent.get();
  auto* surface = root ? root->GetComponent<Trevalon_Object>() : nullptr;
  if (!surface || !surface->Enabled() || surface->tvl_UseGPUbasedType || !surface->tvl_trackParamsCPUbased) return;

  tw::GameObject* chars[2] = {gm->Char1M.get(), gm->Char2M.get()};
  for (int k = 0; k < 2; ++k) {
    if (!chars[k] || !chars[k]->ActiveInHierarchy()) continue;
    const tw::Vector3 at = chars[k]->transform()->Position();
    if (pressed[k] && (at - lastPress[k]).Magnitude() < spacing) continue;
    // The surface is the one under the character: a jump lifts it out of reach.
    for (const tw::RaycastHit& hit : tw::Physics::RaycastAll(at, tw::Vector3{0, -1, 0}, reach)) {
      tw::Collider* c = hit.collider.get();
      if (!c || c->gameObject() != root) continue;
      surface->fCPUbased_CreateTrack(hit.point, trackSize, surface->tvl_trackParamsCPUbased->tvl_Direction);
      // Recorded only after a stamp, so a ray that misses the surface is tried again next frame.
      lastPress[k] = at;
      pressed[k] = true;
      break;
    }
  }
}
