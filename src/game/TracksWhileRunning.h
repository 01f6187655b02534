#pragma once
#include "platform/scene/Component.h"

/// Scene glue of the runner: the characters' track emitters are switched on while a run is
/// going (moving forward, not ended) and off otherwise, so a pair waiting at the start, thrown
/// by a fatal hit, landing in the reward field or put back for a continue leaves no ruts.
class TracksWhileRunning final : public tw::Component {
  TW_COMPONENT(TracksWhileRunning)

 public:
  void Update() override;
};
