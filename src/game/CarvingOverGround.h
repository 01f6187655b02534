#pragma once
#include "platform/scene/Component.h"

/// Scene glue of a road piece's carvable parts: once the level is built, each part (trunk face,
/// ground plane) that has no road ground below it (a gap piece, whose ground the layout hid) is
/// removed, so no face floats over a gap and no hidden plane stops a fall.
class CarvingOverGround final : public tw::Component {
  TW_COMPONENT(CarvingOverGround)

 public:
  /// Layers that count as road ground.
  int groundLayers = 0;
  void Start() override;
};
