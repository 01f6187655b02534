/*
 * Invokes onClick only while the button is active, enabled and interactable.
 */
#include "platform/ui/Button.h"

namespace tw {

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace tw
