#pragma once
#include "platform/scene/Component.h"

namespace tw {

class GameObject;

/// Fades and locks a part of the interface: its alpha multiplies every graphic below it,
/// and its flags turn off interaction and hit tests below it. Nested groups multiply.
class CanvasGroup final : public Component {
  TW_COMPONENT(CanvasGroup)

 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Stops the groups above from counting here.
  bool ignoreParentGroups = false;

  /// The product of the alphas of every group on `go` and above (1 without groups).
  static float EffectiveAlpha(const GameObject* go);
  static bool EffectiveInteractable(const GameObject* go);
  static bool EffectiveBlocksRaycasts(const GameObject* go);
};

}  // namespace tw
