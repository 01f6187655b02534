#include "platform/input/Input.h"

#include <algorithm>
#include <array>

namespace tw {

namespace {

struct State {
  std::vector<Touch> touches;
  std::vector<InputEvent> queue;
  std::vector<InputEvent> carry;  // ups that arrived in the frame of their down
  std::vector<InputEvent> frame;  // this frame's events (kept: a frame allocates nothing)
  std::array<bool, 3> held{}, down{}, up{};
  Vector2 mouse{};
  Vector2 mouseDelta{};
  Vector2 wheel{};
  std::array<bool, static_cast<size_t>(KeyCode::Count)> keyHeld{}, keyDown{}, keyUp{};
  bool mouseAsTouch = true;
  bool mouseTouchActive = false;
  bool mousePresent = false;
};

State& S() {
  static State s;
  return s;
}

constexpr int kMouseFinger = 0;

Touch* FindTouch(int id) {
  for (auto& t : S().touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}

bool BeganThisFrame(int id) {
  Touch* t = FindTouch(id);
  return t && t->phase == TouchPhase::Began;
}

void TouchDown(int id, Vector2 p) {
  if (Touch* t = FindTouch(id)) {
    t->position = p;
    t->phase = TouchPhase::Began;
    return;
  }
  S().touches.push_back({id, p, {}, TouchPhase::Began});
}

void TouchMove(int id, Vector2 p) {
  if (Touch* t = FindTouch(id)) {
    t->deltaPosition += p - t->position;
    t->position = p;
    if (t->phase != TouchPhase::Began && t->phase != TouchPhase::Ended) t->phase = TouchPhase::Moved;
  }
}

void TouchUp(int id, Vector2 p) {
  if (Touch* t = FindTouch(id)) {
    t->deltaPosition += p - t->position;
    t->position = p;
    t->phase = TouchPhase::Ended;
  }
}

}  // namespace

void Input::Queue(const InputEvent& e) { S().queue.push_back(e); }

void Input::BeginFrame() {
  State& s = S();
  s.down.fill(false);
  s.up.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.mouseDelta = {};
  s.wheel = {};
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                  s.touches.end());
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  std::vector<InputEvent>& events = s.frame;
  events.assign(s.carry.begin(), s.carry.end());
  s.carry.clear();
  events.insert(events.end(), s.queue.begin(), s.queue.end());
  s.queue.clear();

  for (size_t i = 0; i < events.size(); ++i) {
    const InputEvent& e = events[i];
    if (e.kind != InputEvent::Kind::KeyDown && e.kind != InputEvent::Kind::KeyUp && e.kind != InputEvent::Kind::Wheel)
      s.mousePresent = true;
    auto defer = [&] {
      // A release in the frame of its press waits one frame, so the press is seen.
      s.carry.insert(s.carry.end(), events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
    };
    switch (e.kind) {
      case InputEvent::Kind::TouchDown:
        TouchDown(e.id, e.position);
        if (s.touches.size() == 1) {  // the first finger also acts as the mouse
          s.mouse = e.position;
          s.held[0] = s.down[0] = true;
        }
        break;
      case InputEvent::Kind::TouchMove:
        TouchMove(e.id, e.position);
        if (!s.touches.empty() && s.touches.front().fingerId == e.id) {
          s.mouseDelta += e.position - s.mouse;
          s.mouse = e.position;
        }
        break;
      case InputEvent::Kind::TouchUp:
        if (BeganThisFrame(e.id)) {
          defer();
          i = events.size();
          break;
        }
        if (!s.touches.empty() && s.touches.front().fingerId == e.id) {
          s.mouse = e.position;
          s.held[0] = false;
          s.up[0] = true;
        }
        TouchUp(e.id, e.position);
        break;
      case InputEvent::Kind::MouseDown:
        if (e.id < 0 || e.id > 2) break;
        s.mouse = e.position;
        s.held[static_cast<size_t>(e.id)] = s.down[static_cast<size_t>(e.id)] = true;
        if (e.id == 0 && s.mouseAsTouch) {
          TouchDown(kMouseFinger, e.position);
          s.mouseTouchActive = true;
        }
        break;
      case InputEvent::Kind::MouseUp:
        if (e.id < 0 || e.id > 2) break;
        if (s.down[static_cast<size_t>(e.id)]) {
          defer();
          i = events.size();
          break;
        }
        s.mouse = e.position;
        s.held[static_cast<size_t>(e.id)] = false;
        s.up[static_cast<size_t>(e.id)] = true;
        if (e.id == 0 && s.mouseTouchActive) {
          TouchUp(kMouseFinger, e.position);
          s.mouseTouchActive = false;
        }
        break;
      case InputEvent::Kind::MouseMove:
        s.mouseDelta += e.position - s.mouse;
        s.mouse = e.position;
        if (s.mouseTouchActive) TouchMove(kMouseFinger, e.position);
        break;
      case InputEvent::Kind::Wheel:
        s.wheel.y += e.wheel;
        break;
      case InputEvent::Kind::KeyDown: {
        auto k = static_cast<size_t>(e.key);
        if (e.key == KeyCode::None || k >= s.keyHeld.size() || s.keyHeld[k]) break;
        s.keyHeld[k] = s.keyDown[k] = true;
        break;
      }
      case InputEvent::Kind::KeyUp: {
        auto k = static_cast<size_t>(e.key);
        if (e.key == KeyCode::None || k >= s.keyHeld.size()) break;
        if (s.keyDown[k]) {
          defer();
          i = events.size();
          break;
        }
        s.keyHeld[k] = false;
        s.keyUp[k] = true;
        break;
      }
    }
  }
}

void Input::Reset() {
  State& s = S();
  bool mat = s.mouseAsTouch;
  s = State{};
  s.mouseAsTouch = mat;
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
  const auto& t = S().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return {};
  return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::Touches() { return S().touches; }
Vector3 Input::MousePosition() { return {S().mouse.x, S().mouse.y, 0}; }
bool Input::MousePresent() { return S().mousePresent; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().held[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().down[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().up[static_cast<size_t>(b)]; }
Vector2 Input::MouseScrollDelta() { return S().wheel; }
namespace {
/// The mouse button a key code stands for, or -1.
int MouseButtonOf(KeyCode k) {
  return k >= KeyCode::Mouse0 && k <= KeyCode::Mouse2 ? static_cast<int>(k) - static_cast<int>(KeyCode::Mouse0) : -1;
}
}  // namespace

bool Input::GetKey(KeyCode k) {
  if (int b = MouseButtonOf(k); b >= 0) return GetMouseButton(b);
  return k != KeyCode::None && k < KeyCode::Count && S().keyHeld[static_cast<size_t>(k)];
}
bool Input::GetKeyDown(KeyCode k) {
  if (int b = MouseButtonOf(k); b >= 0) return GetMouseButtonDown(b);
  return k != KeyCode::None && k < KeyCode::Count && S().keyDown[static_cast<size_t>(k)];
}
bool Input::GetKeyUp(KeyCode k) {
  if (int b = MouseButtonOf(k); b >= 0) return GetMouseButtonUp(b);
  return k != KeyCode::None && k < KeyCode::Count && S().keyUp[static_cast<size_t>(k)];
}
bool Input::AnyKey() {
  const State& s = S();
  return std::any_of(s.keyHeld.begin(), s.keyHeld.end(), [](bool b) { return b; }) || s.held[0] || s.held[1] ||
         s.held[2];
}

float Input::GetAxis(const std::string& name) {
  auto key = [](KeyCode k) { return GetKey(k) ? 1.0f : 0.0f; };
  if (name == "Horizontal")
    return std::clamp(key(KeyCode::RightArrow) + key(KeyCode::D) - key(KeyCode::LeftArrow) - key(KeyCode::A), -1.0f, 1.0f);
  if (name == "Vertical")
    return std::clamp(key(KeyCode::UpArrow) + key(KeyCode::W) - key(KeyCode::DownArrow) - key(KeyCode::S), -1.0f, 1.0f);
  if (name == "Mouse X") return S().mouseDelta.x * 0.1f;
  if (name == "Mouse Y") return S().mouseDelta.y * 0.1f;
  if (name == "Mouse ScrollWheel") return S().wheel.y * 0.1f;
  return 0.0f;
}

bool Input::MouseAsTouch() { return S().mouseAsTouch; }
void Input::SetMouseAsTouch(bool on) { S().mouseAsTouch = on; }

}  // namespace tw
