#pragma once
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace tw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       ///< pixels, origin bottom left
  Vector2 deltaPosition;  ///< since the last frame
  TouchPhase phase = TouchPhase::Began;
};

/// Keys by name, as the game and the tools use them.
enum class KeyCode {
  None,
  Space,
  Backspace,
  Return,
  Escape,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  F1,
  F2,
  F3,
  F4,
  /// Mouse buttons read as keys (left, right, middle), so a tool's input key can be either.
  Mouse0,
  Mouse1,
  Mouse2,
  Count
};

/// One raw input event. Real window events and scripted input both enter as these.
struct InputEvent {
  enum class Kind { TouchDown, TouchMove, TouchUp, MouseDown, MouseUp, MouseMove, Wheel, KeyDown, KeyUp };
  Kind kind = Kind::MouseMove;
  int id = 0;        ///< finger id, mouse button (0 left, 1 right, 2 middle)
  Vector2 position;  ///< pixels, origin bottom left
  float wheel = 0;   ///< wheel steps, positive away from the user
  KeyCode key = KeyCode::None;
};

/// The frame's input state as the game reads it; built from the events queued before the frame.
class Input {
 public:
  static int TouchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();
  static Vector3 MousePosition();
  /// True once the mouse (or a touch standing for it) has given a position.
  static bool MousePresent();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MouseScrollDelta();
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static bool AnyKey();
  /// "Horizontal", "Vertical" (arrow keys and WASD, -1..1), "Mouse X", "Mouse Y" (mouse motion),
  /// "Mouse ScrollWheel"; 0 for an unknown axis.
  static float GetAxis(const std::string& name);
  /// When true (desktop), the left mouse button also stands for one touch.
  static bool MouseAsTouch();
  static void SetMouseAsTouch(bool on);

  /// While on, touches and mouse buttons reach none of the readers above (a full-screen overlay
  /// takes them): the presses down when it begins vanish without a release, and a press held
  /// back stays so, up to and with its release, even when the hold ends first. Keys, the wheel
  /// and mouse motion still pass. Takes effect at once; Reset keeps it.
  static void HoldBackPointers(bool on);
  /// True while the pointers are held back.
  static bool PointersHeldBack();
  /// Mouse button `button` (or the first touch) went down this frame, held back or not: for
  /// whoever holds the pointers back.
  static bool RawMouseButtonDown(int button);
  /// The mouse position, held back or not.
  static Vector3 RawMousePosition();

  /// Queues an event for the next frame.
  static void Queue(const InputEvent& e);
  /// Builds this frame's state from the queued events (called by the engine at frame start).
  static void BeginFrame();
  /// Forgets every held key, button and touch (and what was held back).
  static void Reset();
};

}  // namespace tw
