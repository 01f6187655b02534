/*
 * Converts SDL mouse, wheel, key and finger events into the engine's InputEvents, with positions
 * in drawable pixels from the bottom left. The window backend passes in each polled event with the
 * current window sizes and queues whatever comes out. Events the engine has no use for add nothing
 * to the output. The only state kept between calls is the table of fingers that are down.
 */
#include "platform/app/SdlEvents.h"

#include <map>

namespace tw {

// Letters and digits are mapped by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9
// consecutive: SDLK_c becomes KeyCode::A + 2.
KeyCode TranslateSdlKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_F1: return KeyCode::F1;
    case SDLK_F2: return KeyCode::F2;
    case SDLK_F3: return KeyCode::F3;
    case SDLK_F4: return KeyCode::F4;
    default: return KeyCode::None;
  }
}

namespace {

// Scales points to pixels and flips y, as SDL counts from the top. With a 540x960 window and a
// 1080x1920 drawable, (100, 200) becomes (200, 1520). A window size of 0 is divided as 1.
Vector2 PointToPixels(int x, int y, const SdlWindowMetrics& m) {
  float sx = static_cast<float>(m.drawableWidth) / static_cast<float>(m.windowWidth > 0 ? m.windowWidth : 1);
  float sy = static_cast<float>(m.drawableHeight) / static_cast<float>(m.windowHeight > 0 ? m.windowHeight : 1);
  return {static_cast<float>(x) * sx, static_cast<float>(m.windowHeight - y) * sy};
}

// SDL numbers the middle button 2 and the right one 3, while the engine has right as 1 and middle
// as 2, so subtracting one would swap them. The caller drops -1.
int MouseButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// SDL finger ids are large and arbitrary; the game sees small ones, reused once lifted.
std::map<SDL_FingerID, int>& Fingers() {
  static std::map<SDL_FingerID, int> f;
  return f;
}

// Only a press can claim a number; a move or release of an unknown finger gives -1 and is dropped.
int FingerIndex(SDL_FingerID id, bool down) {
  auto& f = Fingers();
  if (auto it = f.find(id); it != f.end()) return it->second;
  if (!down) return -1;
  // Finds the lowest free number: with 0, 1 and 2 down and 1 lifted, the next finger gets 1.
  int n = 0;
  for (;;) {
    bool used = false;
    for (auto& [k, v] : f)
      if (v == n) used = true;
    if (!used) break;
    ++n;
  }
  f[id] = n;
  return n;
}

}  // namespace

void TranslateSdlEvent(const SDL_Event& e, const SdlWindowMetrics& m, std::vector<InputEvent>& out) {
  InputEvent ev;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      int b = MouseButton(e.button.button);
      if (b < 0) return;
      ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
      ev.id = b;
      ev.position = PointToPixels(e.button.x, e.button.y, m);
      out.push_back(ev);
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      ev.kind = InputEvent::Kind::MouseMove;
      ev.position = PointToPixels(e.motion.x, e.motion.y, m);
      out.push_back(ev);
      return;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      ev.kind = InputEvent::Kind::Wheel;
      float y = static_cast<float>(e.wheel.y);
      // SDL reports the opposite sign for a flipped wheel; negating keeps positive as away from
      // the user.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      ev.wheel = y;
      out.push_back(ev);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.type == SDL_KEYDOWN && e.key.repeat) return;  // held keys stay held; no repeated presses
      KeyCode k = TranslateSdlKey(e.key.keysym.sym);
      if (k == KeyCode::None) return;
      ev.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      ev.key = k;
      out.push_back(ev);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse, which counts itself
      bool down = e.type == SDL_FINGERDOWN;
      int id = FingerIndex(e.tfinger.fingerId, down);
      if (id < 0) return;
      // Finger positions are 0..1 of the window from the top left.
      ev.position = {e.tfinger.x * static_cast<float>(m.drawableWidth),
                     (1.0f - e.tfinger.y) * static_cast<float>(m.drawableHeight)};
      ev.id = id;
      ev.kind = down                     ? InputEvent::Kind::TouchDown
                : e.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                         : InputEvent::Kind::TouchMove;
      // Frees the number only after `ev.id` has taken it, so the release still names the right
      // finger.
      if (e.type == SDL_FINGERUP) Fingers().erase(e.tfinger.fingerId);
      out.push_back(ev);
      return;
    }
    default: return;
  }
}

}  // namespace tw
