/*
 * Moves one animated value to or from the component that holds it. Read and Write pick that
 * component by the same tests in the same order, and for colours a UI graphic is taken before a
 * renderer. Both return false if no component fits, and Read then leaves value as it was.
 */
#include "platform/anim/AnimatedTarget.h"

#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace tw {

namespace AnimatedTarget {

namespace {
// The four colour properties must stay consecutive from ColorR in the enum: ColorR gives 0, the
// next three give 1 to 3, and IsColor rejects everything outside that range.
int ColorChannel(AnimatedProperty p) { return static_cast<int>(p) - static_cast<int>(AnimatedProperty::ColorR); }
bool IsColor(AnimatedProperty p) {
  int c = ColorChannel(p);
  return c >= 0 && c < 4;
}
}  // namespace

bool Read(Transform* target, AnimatedProperty property, const std::string& floatName, float& value) {
  GameObject* go = target->gameObject();
  if (IsColor(property)) {
    if (auto* g = go->GetComponent<Graphic>()) {
      value = g->color[ColorChannel(property)];
      return true;
    }
    if (auto* r = go->GetComponent<Renderer>(); r && r->sharedMaterial()) {
      // Reads through the shared material, so a mere read does not ask the renderer for a material
      // of its own.
      value = r->sharedMaterial()->color()[ColorChannel(property)];
      return true;
    }
    return false;
  }
  if (property == AnimatedProperty::Float) {
    if (auto* r = go->GetComponent<Renderer>(); r && r->sharedMaterial()) {
      value = r->sharedMaterial()->GetFloat(floatName);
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

bool Write(Transform* target, AnimatedProperty property, const std::string& floatName, float value) {
  GameObject* go = target->gameObject();
  if (IsColor(property)) {
    if (auto* g = go->GetComponent<Graphic>()) {
      g->color[ColorChannel(property)] = value;
      return true;
    }
    // The renderer's own material: objects sharing the material stay as they are.
    if (auto* r = go->GetComponent<Renderer>(); r && r->sharedMaterial()) {
      MaterialPtr m = r->material();
      Color c = m->color();
      // An equal value is not set again, which spares the material needless writes while a curve
      // holds still.
      if (c[ColorChannel(property)] != value) {
        c[ColorChannel(property)] = value;
        m->SetColor(c);
      }
      return true;
    }
    return false;
  }
  if (property == AnimatedProperty::Float) {
    if (auto* r = go->GetComponent<Renderer>(); r && r->sharedMaterial()) {
      MaterialPtr m = r->material();
      if (m->GetFloat(floatName) != value) m->SetFloat(floatName, value);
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
