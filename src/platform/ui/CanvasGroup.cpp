/*
 * Combines the group settings that apply to an object by walking from it up to its root: alphas
 * multiply, flags are ANDed.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/GameObject.h"

namespace tw {

namespace {
template <class F>
void ForGroups(const GameObject* go, F&& fn) {
  for (const GameObject* g = go; g; g = g->Parent()) {
    bool stop = false;
    for (auto* cg : g->GetComponents<CanvasGroup>()) {
      if (!cg->Enabled()) continue;
      fn(*cg);
      // The stop takes effect after the rest of this object's groups have counted. A disabled
      // group never gets here, so its flag cannot end the walk.
      if (cg->ignoreParentGroups) stop = true;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1;
  ForGroups(go, [&](const CanvasGroup& cg) { a *= cg.alpha; });
  return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
  bool on = true;
  ForGroups(go, [&](const CanvasGroup& cg) { on = on && cg.interactable; });
  return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
  bool on = true;
  ForGroups(go, [&](const CanvasGroup& cg) { on = on && cg.blocksRaycasts; });
  return on;
}

}  // namespace tw
