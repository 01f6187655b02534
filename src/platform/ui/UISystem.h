#pragma once
#include "platform/app/Engine.h"
#include "platform/ui/EventSystem.h"

namespace tw {

/// The interface in the frame: after input is read it runs the event system; when the frame
/// is drawn it draws every canvas over the scene. Add it after the input system.
class UISystem final : public EngineSystem {
 public:
  EventSystem events;
  void ReadInput() override;
  void Render() override;
};

}  // namespace tw
