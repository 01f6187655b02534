/*
 * Tracks every living Light in a static list, which the constructors fill and the destructor
 * empties, so Main can pick one without searching the scene.
 */
#include "platform/render/Light.h"

#include <algorithm>
#include <vector>

#include "platform/scene/GameObject.h"

namespace tw {

namespace {
Color g_ambient{0.2f, 0.2f, 0.2f, 1.0f};
std::vector<Light*>& Registry() {
  static std::vector<Light*> r;
  return r;
}
}  // namespace

Light::Light() { Registry().push_back(this); }
// A copy must register itself too, or Main would never find it.
Light::Light(const Light& o) : Component(o), type(o.type), color(o.color), intensity(o.intensity) {
  Registry().push_back(this);
}
Light::~Light() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Light* Light::Main() {
  // The list is in construction order, so the oldest usable light wins.
  for (Light* l : Registry())
    if (!l->IsDestroyed() && l->IsActiveAndEnabled()) return l;
  return nullptr;
}

Color RenderSettings::ambientLight() { return g_ambient; }
void RenderSettings::SetAmbientLight(Color c) { g_ambient = c; }

}  // namespace tw
