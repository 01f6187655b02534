#include "platform/input/Input.h"

#include <algorithm>
#include <array>

namespace tw {

namespace {

// One reader's picture of the devices, built from the frame's events.
struct View {
  std::vector<Touch> touches;
  std::vector<InputEvent> carry;  // ups that arrived in the frame of their down, and what followed
  std::vector<InputEvent> frame;  // this frame's events (kept: a frame allocates nothing)
  std::array<bool, 3> held{}, down{}, up{};
  Vector2 mouse{};
  Vector2 mouseDelta{};
  Vector2 wheel{};
  std::array<bool, static_cast<size_t>(KeyCode::Count)> keyHeld{}, keyDown{}, keyUp{};
  bool mouseTouchActive = false;
  bool mousePresent = false;
};

// A finger or a mouse button from its down to its up, as the events name it.
struct Press {
  bool mouse = false;
  int id = 0;
  bool operator==(const Press&) const = default;
};

struct State {
  View game;  // what every reader sees
  View all;   // nothing held back: for whoever holds the pointers back
  std::vector<InputEvent> queue;
  std::vector<InputEvent> gameEvents;  // the frame's events the game sees (kept, as above)
  std::vector<Press> pressed;          // every press down now
  std::vector<Press> withheld;         // presses the game sees nothing of until their up
  bool holdBack = false;
  bool mouseAsTouch = true;
};

State& S() {
  static State s;
  return s;
}

constexpr int kMouseFinger = 0;

Touch* FindTouch(View& v, int id) {
  for (auto& t : v.touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}

bool BeganThisFrame(View& v, int id) {
  Touch* t = FindTouch(v, id);
  return t && t->phase == TouchPhase::Began;
}

void TouchDown(View& v, int id, Vector2 p) {
  if (Touch* t = FindTouch(v, id)) {
    t->position = p;
    t->phase = TouchPhase::Began;
    return;
  }
  v.touches.push_back({id, p, {}, TouchPhase::Began});
}

void TouchMove(View& v, int id, Vector2 p) {
  if (Touch* t = FindTouch(v, id)) {
    t->deltaPosition += p - t->position;
    t->position = p;
    if (t->phase != TouchPhase::Began && t->phase != TouchPhase::Ended) t->phase = TouchPhase::Moved;
  }
}

void TouchUp(View& v, int id, Vector2 p) {
  if (Touch* t = FindTouch(v, id)) {
    t->deltaPosition += p - t->position;
    t->position = p;
    t->phase = TouchPhase::Ended;
  }
}

bool IsPressEvent(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::TouchDown:
    case InputEvent::Kind::TouchMove:
    case InputEvent::Kind::TouchUp:
    case InputEvent::Kind::MouseDown:
    case InputEvent::Kind::MouseUp: return true;
    default: return false;
  }
}

// Keeps the record of presses up to date with `e` and says whether the game sees it: no event
// of a press that went down while the pointers were held back, or was down when they began to
// be, up to and with its release.
bool ReachesGame(State& s, const InputEvent& e) {
  if (!IsPressEvent(e)) return true;
  const bool isMouse = e.kind == InputEvent::Kind::MouseDown || e.kind == InputEvent::Kind::MouseUp;
  const Press p{isMouse, e.id};
  const bool isDown = e.kind == InputEvent::Kind::TouchDown || e.kind == InputEvent::Kind::MouseDown;
  const bool isUp = e.kind == InputEvent::Kind::TouchUp || e.kind == InputEvent::Kind::MouseUp;
  auto held = std::find(s.withheld.begin(), s.withheld.end(), p);
  if (isDown) {
    if (std::find(s.pressed.begin(), s.pressed.end(), p) == s.pressed.end()) s.pressed.push_back(p);
    if (s.holdBack && held == s.withheld.end()) {
      s.withheld.push_back(p);
      return false;
    }
    return held == s.withheld.end();
  }
  if (isUp) {
    s.pressed.erase(std::remove(s.pressed.begin(), s.pressed.end(), p), s.pressed.end());
    if (held == s.withheld.end()) return true;
    s.withheld.erase(held);
    return false;
  }
  return held == s.withheld.end();
}

// Builds a view's frame from the events carried over from its last frame and `incoming`.
void BuildFrame(View& s, const std::vector<InputEvent>& incoming, bool mouseAsTouch) {
  s.down.fill(false);
  s.up.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.mouseDelta = {};
  s.wheel = {};
  s.touches.erase(
      std::remove_if(s.touches.begin(), s.touches.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
      s.touches.end());
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  std::vector<InputEvent>& events = s.frame;
  events.assign(s.carry.begin(), s.carry.end());
  s.carry.clear();
  events.insert(events.end(), incoming.begin(), incoming.end());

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
        TouchDown(s, e.id, e.position);
        if (s.touches.size() == 1) {  // the first finger also acts as the mouse
          s.mouse = e.position;
          s.held[0] = s.down[0] = true;
        }
        break;
      case InputEvent::Kind::TouchMove:
        TouchMove(s, e.id, e.position);
        if (!s.touches.empty() && s.touches.front().fingerId == e.id) {
          s.mouseDelta += e.position - s.mouse;
          s.mouse = e.position;
        }
        break;
      case InputEvent::Kind::TouchUp:
        if (BeganThisFrame(s, e.id)) {
          defer();
          i = events.size();
          break;
        }
        if (!s.touches.empty() && s.touches.front().fingerId == e.id) {
          s.mouse = e.position;
          s.held[0] = false;
          s.up[0] = true;
        }
        TouchUp(s, e.id, e.position);
        break;
      case InputEvent::Kind::MouseDown:
        if (e.id < 0 || e.id > 2) break;
        s.mouse = e.position;
        s.held[static_cast<size_t>(e.id)] = s.down[static_cast<size_t>(e.id)] = true;
        if (e.id == 0 && mouseAsTouch) {
          TouchDown(s, kMouseFinger, e.position);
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
          TouchUp(s, kMouseFinger, e.position);
          s.mouseTouchActive = false;
        }
        break;
      case InputEvent::Kind::MouseMove:
        s.mouseDelta += e.position - s.mouse;
        s.mouse = e.position;
        if (s.mouseTouchActive) TouchMove(s, kMouseFinger, e.position);
        break;
      case InputEvent::Kind::Wheel: s.wheel.y += e.wheel; break;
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

}  // namespace

void Input::Queue(const InputEvent& e) { S().queue.push_back(e); }

void Input::BeginFrame() {
  State& s = S();
  s.gameEvents.clear();
  for (const InputEvent& e : s.queue)
    if (ReachesGame(s, e)) s.gameEvents.push_back(e);
  BuildFrame(s.all, s.queue, s.mouseAsTouch);
  BuildFrame(s.game, s.gameEvents, s.mouseAsTouch);
  s.queue.clear();
}

void Input::HoldBackPointers(bool on) {
  State& s = S();
  if (on == s.holdBack) return;
  s.holdBack = on;
  if (!on) return;  // what is held back stays so until its release
  for (const Press& p : s.pressed)
    if (std::find(s.withheld.begin(), s.withheld.end(), p) == s.withheld.end()) s.withheld.push_back(p);
  // The game loses its presses at once, in the middle of the frame too, with no release.
  View& g = s.game;
  g.touches.clear();
  g.held.fill(false);
  g.down.fill(false);
  g.up.fill(false);
  g.mouseTouchActive = false;
  g.carry.erase(std::remove_if(g.carry.begin(), g.carry.end(), IsPressEvent), g.carry.end());
}

bool Input::PointersHeldBack() { return S().holdBack; }

bool Input::RawMouseButtonDown(int b) { return b >= 0 && b < 3 && S().all.down[static_cast<size_t>(b)]; }

Vector3 Input::RawMousePosition() { return {S().all.mouse.x, S().all.mouse.y, 0}; }

void Input::Reset() {
  State& s = S();
  const bool mouseAsTouch = s.mouseAsTouch, holdBack = s.holdBack;
  s = State{};
  s.mouseAsTouch = mouseAsTouch;
  s.holdBack = holdBack;
}

int Input::TouchCount() { return static_cast<int>(S().game.touches.size()); }
Touch Input::GetTouch(int index) {
  const auto& t = S().game.touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return {};
  return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::Touches() { return S().game.touches; }
Vector3 Input::MousePosition() { return {S().game.mouse.x, S().game.mouse.y, 0}; }
bool Input::MousePresent() { return S().game.mousePresent; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().game.held[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().game.down[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().game.up[static_cast<size_t>(b)]; }
Vector2 Input::MouseScrollDelta() { return S().game.wheel; }
namespace {
/// The mouse button a key code stands for, or -1.
int MouseButtonOf(KeyCode k) {
  return k >= KeyCode::Mouse0 && k <= KeyCode::Mouse2 ? static_cast<int>(k) - static_cast<int>(KeyCode::Mouse0) : -1;
}
}  // namespace

bool Input::GetKey(KeyCode k) {
  if (int b = MouseButtonOf(k); b >= 0) return GetMouseButton(b);
  return k != KeyCode::None && k < KeyCode::Count && S().game.keyHeld[static_cast<size_t>(k)];
}
bool Input::GetKeyDown(KeyCode k) {
  if (int b = MouseButtonOf(k); b >= 0) return GetMouseButtonDown(b);
  return k != KeyCode::None && k < KeyCode::Count && S().game.keyDown[static_cast<size_t>(k)];
}
bool Input::GetKeyUp(KeyCode k) {
  if (int b = MouseButtonOf(k); b >= 0) return GetMouseButtonUp(b);
  return k != KeyCode::None && k < KeyCode::Count && S().game.keyUp[static_cast<size_t>(k)];
}
bool Input::AnyKey() {
  const View& s = S().game;
  return std::any_of(s.keyHeld.begin(), s.keyHeld.end(), [](bool b) { return b; }) || s.held[0] || s.held[1] ||
         s.held[2];
}

float Input::GetAxis(const std::string& name) {
  auto key = [](KeyCode k) { return GetKey(k) ? 1.0f : 0.0f; };
  if (name == "Horizontal")
    return std::clamp(key(KeyCode::RightArrow) + key(KeyCode::D) - key(KeyCode::LeftArrow) - key(KeyCode::A), -1.0f,
                      1.0f);
  if (name == "Vertical")
    return std::clamp(key(KeyCode::UpArrow) + key(KeyCode::W) - key(KeyCode::DownArrow) - key(KeyCode::S), -1.0f, 1.0f);
  if (name == "Mouse X") return S().game.mouseDelta.x * 0.1f;
  if (name == "Mouse Y") return S().game.mouseDelta.y * 0.1f;
  if (name == "Mouse ScrollWheel") return S().game.wheel.y * 0.1f;
  return 0.0f;
}

bool Input::MouseAsTouch() { return S().mouseAsTouch; }
void Input::SetMouseAsTouch(bool on) { S().mouseAsTouch = on; }

}  // namespace tw
