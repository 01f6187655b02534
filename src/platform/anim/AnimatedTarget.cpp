#include "platform/anim/AnimatedTarget.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace tw {

namespace AnimatedTarget {

namespace {
int ColorChannel(AnimatedProperty p) { return static_cast<int>(p) - static_cast<int>(AnimatedProperty::ColorR); }
bool IsColor(AnimatedProperty p) {
  int c = ColorChannel(p);
  return c >= 0 && c < 4;
}
}  // namespace

bool Read(Transform* target, AnimatedProperty property, const std::string& /*floatName*/, float& value) {
  GameObject* go = target->gameObject();
  if (IsColor(property)) {
    if (auto* g = go->GetComponent<Graphic>()) {
      value = g->color[ColorChannel(property)];
      return true;
    }
    return false;
  }
  if (property == AnimatedProperty::GroupAlpha) {
    if (auto* cg = go->GetComponent<CanvasGroup>()) {
      value = cg->alpha;
      return true;
    }
  }
  return false;
}

bool Write(Transform* target, AnimatedProperty property, const std::string& /*floatName*/, float value) {
  GameObject* go = target->gameObject();
  if (IsColor(property)) {
    if (auto* g = go->GetComponent<Graphic>()) {
      g->color[ColorChannel(property)] = value;
      return true;
    }
    return false;
  }
  if (property == AnimatedProperty::GroupAlpha) {
    if (auto* cg = go->GetComponent<CanvasGroup>()) {
      cg->alpha = value;
      return true;
    }
  }
  return false;
}

}  // namespace AnimatedTarget

}  // namespace tw
