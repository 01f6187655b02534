#pragma once
#include "platform/scene/Component.h"

/// Wobbles its object: every frame a random turn about its own up axis, then about its own
/// right axis, each of at most `range` degrees either way. The turns add up.
class RandomRotate final : public tw::Component {
  TW_COMPONENT(RandomRotate)

 public:
  /// Largest rotation per axis and frame, degrees.
  float range = 10;

  void Update() override;
};
