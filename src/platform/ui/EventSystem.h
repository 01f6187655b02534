#pragma once
#include <map>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Selectable.h"

namespace tw {

class GameObject;
class Canvas;
class Graphic;

/// A graphic under a screen point.
struct RaycastResult {
  Graphic* graphic = nullptr;
  GameObject* gameObject = nullptr;
};

/// Pointer hits on the interface and the control events they cause. The mouse and each
/// finger are separate pointers; on desktop the primary mouse button also stands for touch 0,
/// so while it does the mouse counts only through that touch. A press goes to the control at
/// or above the topmost graphic under the pointer; releasing over the same control clicks it.
/// A press that ends with no release (input holds the pointers back) lets its control go
/// without a click.
class EventSystem {
 public:
  /// The event system of the current engine's interface system, or nullptr when none runs.
  static EventSystem* current();

  /// Every raycast-target graphic under `screenPoint`, topmost first (active, enabled, not in
  /// a group that blocks no hits).
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
  /// True when the mouse, or any touch on the screen, is over an interface element.
  static bool IsPointerOverGameObject();
  /// True when pointer `pointerId` (-1 the mouse, else a finger id) is over an element.
  static bool IsPointerOverGameObject(int pointerId);

  /// Reads this frame's input and sends enter/exit, down/up/click and drag events.
  void Process();
  /// Forgets every pointer (after input is reset).
  void Reset();

 private:
  struct PointerState {
    Vector2 pressPosition;
    Handle<Selectable> pressed;
    Handle<Selectable> hovered;
    bool down = false;
  };
  void Track(int id, Vector2 pos, bool isDown, bool wentDown, bool wentUp, bool present);
  Selectable* HandlerAt(Vector2 p);
  std::map<int, PointerState> pointers_;
  // Scratch of Process, kept so that a steady frame allocates nothing.
  std::vector<Canvas*> canvases_;
  std::vector<Graphic*> graphics_;
  std::vector<RaycastResult> hits_;
  std::vector<int> seen_;
};

}  // namespace tw
