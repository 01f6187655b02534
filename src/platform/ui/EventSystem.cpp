/*
 * Turns mouse and touch input into enter, exit, down, drag, up and click calls on controls.
 * Process lays out the root canvases, then hands each pointer to Track, which asks HandlerAt for
 * the control under it and compares the answer with what `pointers_` remembers for that id. The
 * mouse has id -1, and an entry lasts until its pointer ends or vanishes. HandlerAt and the
 * raycast queries share one hit test, Hits.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace tw {

EventSystem* EventSystem::current() {
  if (!Engine::HasCurrent()) return nullptr;
  UISystem* ui = Engine::Current().FindSystem<UISystem>();
  return ui ? &ui->events : nullptr;
}

namespace {
// Walks the canvases and their graphics backwards through draw order, so what is drawn last comes
// first in `out`. The vectors belong to the caller, which decides whether they are reused.
void Hits(Vector2 p, std::vector<RaycastResult>& out, std::vector<Canvas*>& canvases, std::vector<Graphic*>& graphics) {
  out.clear();
  Canvas::RootCanvases(canvases);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    (*it)->DrawOrder(graphics);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      Graphic* gr = *g;
      if (!gr->raycastTarget || !CanvasGroup::EffectiveBlocksRaycasts(gr->gameObject())) continue;
      if (!gr->rectTransform()->ContainsScreenPoint(p)) continue;
      out.push_back({gr, gr->gameObject()});
    }
  }
}
}  // namespace

// Works on its own vectors, so a query made from inside a control's event leaves the scratch
// members of Process untouched.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) {
  std::vector<RaycastResult> out;
  std::vector<Canvas*> canvases;
  std::vector<Graphic*> graphics;
  Hits(p, out, canvases, graphics);
  return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  if (pointerId < 0) {
    if (!Input::MousePresent()) return false;
    Vector3 m = Input::MousePosition();
    return !RaycastAll({m.x, m.y}).empty();
  }
  for (const Touch& t : Input::Touches())
    if (t.fingerId == pointerId) return !RaycastAll(t.position).empty();
  return false;
}

bool EventSystem::IsPointerOverGameObject() {
  if (IsPointerOverGameObject(-1)) return true;
  for (const Touch& t : Input::Touches())
    if (!RaycastAll(t.position).empty()) return true;
  return false;
}

// Only the front hit counts: when neither it nor an ancestor carries an active control, the result
// is null even if another control lies underneath.
Selectable* EventSystem::HandlerAt(Vector2 p) {
  Hits(p, hits_, canvases_, graphics_);
  if (hits_.empty()) return nullptr;
  // The topmost graphic takes the pointer; the control is on it or above it.
  for (GameObject* g = hits_.front().gameObject; g; g = g->Parent())
    for (const auto& c : g->Components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->IsActiveAndEnabled()) return s;
  return nullptr;
}

void EventSystem::Track(int id, Vector2 pos, bool isDown, bool wentDown, bool wentUp, bool present) {
  PointerState& st = pointers_[id];
  Selectable* over = present ? HandlerAt(pos) : nullptr;
  PointerEvent e{id, pos, st.pressPosition};
  if (over != st.hovered.get()) {
    if (Selectable* old = st.hovered.get()) old->OnPointerExit(e);
    st.hovered = over;
    if (over) over->OnPointerEnter(e);
  }
  // A press on empty space still sets `down` with no control, so sliding onto a control afterwards
  // brings it neither drag nor click. The frame of the press sends no drag; later frames send one
  // while the button is held, to the pressed control even when the pointer has left it.
  if (wentDown) {
    st.pressPosition = e.pressPosition = pos;
    st.pressed = over;
    st.down = true;
    if (over) over->OnPointerDown(e);
  } else if (isDown && st.down) {
    if (Selectable* s = st.pressed.get()) s->OnDrag(e);
  }
  // A press can also end with no release, when input holds the pointers back: no click then.
  if ((wentUp || !isDown) && st.down) {
    Selectable* pressed = st.pressed.get();
    // The press is cleared before the control is told, so it is already over when OnPointerUp
    // runs.
    st.pressed = nullptr;
    st.down = false;
    if (pressed) {
      pressed->OnPointerUp(e);
      if (wentUp && pressed == over) pressed->OnPointerClick(e);
    }
  }
}

void EventSystem::Process() {
  Canvas::RootCanvases(canvases_);
  // Layout comes first because the hit tests below read the rectangles it settles.
  for (Canvas* c : canvases_) c->UpdateLayout();
  std::vector<int>& seen = seen_;
  seen.clear();
  for (const Touch& t : Input::Touches()) {
    bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    Track(t.fingerId, t.position, !ended, t.phase == TouchPhase::Began, ended, true);
    seen.push_back(t.fingerId);
    if (ended) {
      if (Selectable* h = pointers_[t.fingerId].hovered.get()) h->OnPointerExit({t.fingerId, t.position, t.position});
      pointers_.erase(t.fingerId);
    }
  }
  // The mouse: hover always; presses only when they are not already a touch.
  if (Input::MousePresent()) {
    Vector3 m = Input::MousePosition();
    // While touches exist the mouse owns no buttons and Track sees it as absent: its hover ends,
    // and a press under way is let go without a click.
    bool own = !Input::MouseAsTouch() && Input::TouchCount() == 0;
    Track(-1, {m.x, m.y}, own && Input::GetMouseButton(0), own && Input::GetMouseButtonDown(0),
          own && Input::GetMouseButtonUp(0), Input::TouchCount() == 0);
    seen.push_back(-1);
  }
  // Pointers that vanished without a release (input reset).
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (std::find(seen.begin(), seen.end(), it->first) != seen.end()) {
      ++it;
      continue;
    }
    PointerEvent e{it->first, {}, it->second.pressPosition};
    if (Selectable* s = it->second.pressed.get()) s->OnPointerUp(e);
    if (Selectable* h = it->second.hovered.get()) h->OnPointerExit(e);
    it = pointers_.erase(it);
  }
}

void EventSystem::Reset() { pointers_.clear(); }

}  // namespace tw
