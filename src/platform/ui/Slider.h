#pragma once
#include "platform/scene/Handle.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace tw {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A value between a minimum and a maximum, set by pressing or dragging along the control;
/// the fill rectangle stretches to the value and the handle sits at it.
class Slider final : public Selectable {
  TW_COMPONENT(Slider)

 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  /// Stretched from the start to the value (its anchors are set).
  Handle<RectTransform> fillRect;
  /// Anchored at the value.
  Handle<RectTransform> handleRect;
  /// Called with the new value when it changes.
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  /// Clamps (and rounds for whole numbers); calls `onValueChanged` when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void Start() override;

  /// Places the fill and handle for the current value.
  void UpdateVisuals();

 private:
  void SetFromPointer(Vector2 screen);
  float Clean(float v) const;
  float value_ = 0;
};

}  // namespace tw
