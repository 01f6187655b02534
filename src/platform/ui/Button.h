#pragma once
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace tw {

/// A push button: a press and release over it calls `onClick`, while it is interactable.
class Button final : public Selectable {
  TW_COMPONENT(Button)

 public:
  UIEvent<> onClick;

  /// Clicks as a pointer would (nothing when not interactable or not active).
  void Press();
  void OnPointerClick(const PointerEvent&) override { Press(); }
};

}  // namespace tw
