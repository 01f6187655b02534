/*
 * Derives a control's state from pointer counts and the interactable flag, and fades the target
 * graphic's tint towards that state's colour. The state is worked out anew rather than stored, so
 * the base pointer callbacks just change counters and the next Update picks up the result.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace tw {

void Selectable::Awake() { ApplyTint(true); }

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::EffectiveInteractable(gameObject()); }

SelectionState Selectable::CurrentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_ > 0 && hovered_ > 0) return SelectionState::Pressed;
  if (hovered_ > 0) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject()->GetComponent<Graphic>();
}

void Selectable::ApplyTint(bool instant) {
  Color want;
  switch (CurrentState()) {
    case SelectionState::Normal: want = colors.normalColor; break;
    case SelectionState::Highlighted: want = colors.highlightedColor; break;
    case SelectionState::Pressed: want = colors.pressedColor; break;
    case SelectionState::Disabled: want = colors.disabledColor; break;
  }
  want = want * colors.colorMultiplier;
  Graphic* g = Target();
  if (!g) return;
  if (instant || !tintStarted_ || colors.fadeDuration <= 0) {
    g->stateTint = tintFrom_ = tintTo_ = want;
    tintTime_ = 1;
    tintStarted_ = true;
    return;
  }
  // A new target starts a fade from the colour now on the graphic, so a change in mid-fade does
  // not jump; an unchanged target lets the running fade go on.
  if (!(want == tintTo_)) {
    tintFrom_ = g->stateTint;
    tintTo_ = want;
    tintTime_ = 0;
  }
  if (tintTime_ < 1) {
    tintTime_ = std::min(1.0f, tintTime_ + Time::UnscaledDeltaTime() / colors.fadeDuration);
    g->stateTint = Color::Lerp(tintFrom_, tintTo_, tintTime_);
  }
}

void Selectable::Update() { ApplyTint(false); }

void Selectable::OnDisable() {
  // The counts go first, so the tint applied next cannot be the pressed or highlighted one.
  hovered_ = pressed_ = 0;
  ApplyTint(true);
}

}  // namespace tw
