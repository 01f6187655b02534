/*
 * Gives drawable elements their rect transform, canvas lookup and final colour.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace tw {

void Graphic::Awake() { RectTransform::Ensure(gameObject()); }

RectTransform* Graphic::rectTransform() const { return RectTransform::Ensure(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

Color Graphic::DrawColor() const {
  Color c = color * stateTint;
  // Computed afresh on each call, so changes to a group further up show without notifying its
  // graphics.
  c.a *= CanvasGroup::EffectiveAlpha(gameObject());
  return c;
}

}  // namespace tw
