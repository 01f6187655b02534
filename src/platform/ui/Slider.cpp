/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle. A press or
 * drag becomes a position along the track, then a fraction, then a value; SetValue cleans it,
 * moves the visuals and notifies listeners, in that order.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace tw {

namespace {
bool Horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

float Slider::Clean(float v) const {
  // The limits may come in either order: minimum 10 and maximum 0 clamp to 0..10, while
  // SetNormalizedValue(0) still gives 10.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  float c = Clean(v);
  // Compared after cleaning: with whole numbers, a drag from 3.1 to 3.4 gives 3 both times and
  // fires no second event.
  if (c == value_) return;
  value_ = c;
  UpdateVisuals();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clean(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(n)); }

void Slider::Start() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int axis = Horizontal(direction) ? 0 : 1;
  bool rev = Reversed(direction);
  if (RectTransform* fill = fillRect.get()) {
    Vector2 mn = fill->AnchorMin(), mx = fill->AnchorMax();
    // At a fraction of 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    mn[axis] = rev ? 1 - n : 0;
    mx[axis] = rev ? 1 : n;
    fill->SetAnchors(mn, mx);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 mn = handle->AnchorMin(), mx = handle->AnchorMax();
    mn[axis] = mx[axis] = rev ? 1 - n : n;
    handle->SetAnchors(mn, mx);
  }
}

void Slider::SetFromPointer(Vector2 screen) {
  // The area the value runs along: the fill's parent, else the handle's, else the slider.
  RectTransform* area = nullptr;
  for (RectTransform* part : {fillRect.get(), handleRect.get()})
    if (part && part->transform()->Parent())
      if ((area = part->transform()->Parent()->gameObject()->GetComponent<RectTransform>())) break;
  if (!area) area = RectTransform::Ensure(gameObject());
  area->WorldCorners();  // brings the placement up to date
  Vector3 local = area->transform()->InverseTransformPoint({screen.x, screen.y, 0});
  Rect r = area->rect();
  int axis = Horizontal(direction) ? 0 : 1;
  float len = axis == 0 ? r.width : r.height;
  if (len <= 0) return;
  // Local coordinates start at the pivot, hence the subtraction: with r.x -100, width 200 and
  // local.x 50, the fraction is 150 / 200 = 0.75.
  float n = ((axis == 0 ? local.x - r.x : local.y - r.y)) / len;
  n = Mathf::Clamp01(n);
  SetNormalizedValue(Reversed(direction) ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace tw
