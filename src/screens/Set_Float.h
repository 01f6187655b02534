#pragma once
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/StateMachineBehaviour.h"

/// On an animator state: sets the animator's float parameter `Name` to `Value` when the state
/// is entered.
class Set_Float final : public tw::StateMachineBehaviour {
  TW_STATE_BEHAVIOUR(Set_Float)

 public:
  /// Name of the animator's float parameter.
  std::string Name = "Offset";
  /// Value written to it.
  float Value = 0;

  void OnStateEnter(tw::Animator& animator, const tw::AnimatorStateInfo&, int) override {
    animator.SetFloat(Name, Value);
  }
};
