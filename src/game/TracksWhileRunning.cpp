/*
 * Each frame, compares the characters' track emitters with the state of the run and switches those
 * that differ.
 */
#include "game/TracksWhileRunning.h"

#include "core/GameManager.h"
#include "platform/scene/GameObject.h"
#include "tracks/Trevalon_Track.h"

void TracksWhileRunning::Update() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  const bool running = gm->Moving > 0 && gm->GameOver == 0;
  for (tw::GameObject* ch : {gm->Char1M.get(), gm->Char2M.get()}) {
    auto* emitter = ch ? ch->GetComponent<Trevalon_Track>() : nullptr;
    // SetEnabled is called only when the state changes, not on every frame.
    if (emitter && emitter->Enabled() != running) emitter->SetEnabled(running);
  }
}
