#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace tw {

class Graphic;

/// Tints of a control's target graphic in its states; changes fade over `fadeDuration`
/// seconds of real time.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

/// One pointer (the mouse, or a finger) as the event system hands it to controls.
struct PointerEvent {
  int pointerId = -1;  ///< -1 the mouse, otherwise the finger id
  Vector2 position;    ///< screen pixels, origin bottom left
  Vector2 pressPosition;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

/// Base of interactive controls: the interactable flag, colour states on a target graphic
/// and the pointer callbacks the event system calls.
class Selectable : public Component {
 public:
  bool interactable = true;
  ColorBlock colors;
  /// Tinted by the states; the graphic on the same object when not set.
  Handle<Graphic> targetGraphic;

  /// Interactable, and every canvas group above allows interaction.
  bool IsInteractable() const;
  SelectionState CurrentState() const;

  /// Each pointer (mouse, finger) enters and exits on its own; the control counts them.
  virtual void OnPointerEnter(const PointerEvent&) { ++hovered_; }
  virtual void OnPointerExit(const PointerEvent&) { hovered_ = hovered_ > 0 ? hovered_ - 1 : 0; }
  virtual void OnPointerDown(const PointerEvent&) { ++pressed_; }
  virtual void OnPointerUp(const PointerEvent&) { pressed_ = pressed_ > 0 ? pressed_ - 1 : 0; }
  /// Press and release over this control.
  virtual void OnPointerClick(const PointerEvent&) {}
  /// The pointer that pressed this control moved (while held).
  virtual void OnDrag(const PointerEvent&) {}

  void Awake() override;
  void OnDisable() override;
  void Update() override;

 protected:
  Graphic* Target() const;
  void ApplyTint(bool instant);

 private:
  int hovered_ = 0;
  int pressed_ = 0;
  Color tintFrom_ = Color::white(), tintTo_ = Color::white();
  float tintTime_ = 0;
  bool tintStarted_ = false;
};

}  // namespace tw
