#pragma once
#include "platform/scene/Component.h"

/// Turns its object every frame so that its forward axis points at the main camera (world up
/// kept up); does nothing while there is no main camera.
class LookAt_Cam final : public tw::Component {
  TW_COMPONENT(LookAt_Cam)

 public:
  void Update() override;
};
