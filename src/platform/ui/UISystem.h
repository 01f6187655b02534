#pragma once
#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"

namespace tw {

/// The interface in the frame: after input is read it runs the event system; in the 2D layer
/// of the drawing (after every camera) it draws every canvas, lowest sorting order first. Add
/// it after the input system.
class UISystem final : public EngineSystem {
 public:
  UISystem();
  ~UISystem() override;
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  EventSystem events;
  void ReadInput() override;
  /// Draws the canvases through the 2D layer (called from it).
  static void DrawCanvases();

 private:
  int drawCallback_ = -1;
};

}  // namespace tw
