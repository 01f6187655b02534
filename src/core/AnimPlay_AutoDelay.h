#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

/// A group of coins or diamonds (its children).
///
/// Still in its least form: the fields and the trampoline set-up (`TrampCoins`,
/// `ParentToCoinsList`). The row-by-row idle animation, pick-ups and praise come with the coin
/// groups.
class AnimPlay_AutoDelay final : public tw::Component {
  TW_COMPONENT(AnimPlay_AutoDelay)

 public:
  int collectInfo = 0;
  std::string idleAnim = "Coin_idle";
  float Check_FrowardOffset = 0.5f;
  float LocalRangeAdd = 0;
  bool No_AllCollectText = false;
  std::vector<tw::Handle<tw::GameObject>> debG;
  std::vector<tw::Handle<tw::GameObject>> coinList;
  float lastPickZ = -1;
  bool debParent = false;

  /// Prepares a trampoline coin group; called by the layout interpreter right after placing it.
  void TrampCoins();
  /// Rebuilds the coin list from the parent's children.
  void ParentToCoinsList();
  void DeclareMethods(tw::MethodList& m) override;

 private:
  std::vector<tw::Handle<tw::GameObject>> workList;
};
