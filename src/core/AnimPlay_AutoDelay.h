#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/time/Routine.h"

/// A group of coins or diamonds (its children). It starts the coins' idle animation row by row
/// so that a row ripples, picks coins up by distance from the first character (a cross row at
/// one z is taken as a whole) and, once the whole group is taken, shows a praise text.
class AnimPlay_AutoDelay final : public tw::Component {
  TW_COMPONENT(AnimPlay_AutoDelay)

 public:
  /// 1 once this group showed its praise.
  int collectInfo = 0;
  /// Idle animation state played on each coin.
  std::string idleAnim = "Coin_idle";
  /// The pick-up point lies this far ahead (+z) of the first character.
  float Check_FrowardOffset = 0.5f;
  /// Added to the run controller's pick-up range.
  float LocalRangeAdd = 0;
  /// No praise for this group.
  bool No_AllCollectText = false;
  /// Copy of `coinList` for display.
  std::vector<tw::Handle<tw::GameObject>> debG;
  /// Coins still to collect, ordered by z.
  std::vector<tw::Handle<tw::GameObject>> coinList;
  /// z of the coin picked last.
  float lastPickZ = -1;
  bool debParent = false;

  /// Beyond this distance from the player pivot a group neither collects nor praises.
  static constexpr float kActiveDistance = 20;

  void Start() override;
  void Update() override;
  /// Prepares a trampoline coin group; called by the layout interpreter right after placing it.
  void TrampCoins();
  /// Rebuilds the coin list from the parent's children.
  void ParentToCoinsList();
  /// Orders the children by z into `coinList` (ties keep child order).
  void SortCoinsByDepth();
  void DeclareMethods(tw::MethodList& m) override;

 private:
  tw::Routine IdleRoutine();
  /// Hands `coin` to the run controller (which counts it once) and drops it from the list.
  void Take(size_t index);
  std::vector<tw::Handle<tw::GameObject>> workList;
};
