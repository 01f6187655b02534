#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

/// Scene glue of the runner: while a run is going, each character presses its track into the
/// level's dig surface below it (a downward ray onto the surface, as a track emitter does),
/// one track every `spacing` units of its path.
class CharacterTracks final : public tw::Component {
  TW_COMPONENT(CharacterTracks)

 public:
  /// Track radius, world units.
  float trackSize = 0.75f;
  /// Path length between two tracks of one character.
  float spacing = 0.35f;
  /// Reach of the downward ray from a character's centre.
  float reach = 2.5f;

  void Update() override;

 private:
  tw::Vector3 lastPress[2];
  bool pressed[2] = {false, false};
};
