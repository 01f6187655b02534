#pragma once
#include "platform/scene/Component.h"

/// Writes the graphics interface and the operating system into the text label on its object
/// once, when it starts.
class ShowSystemInfo final : public tw::Component {
  TW_COMPONENT(ShowSystemInfo)

 public:
  void Start() override;
};
