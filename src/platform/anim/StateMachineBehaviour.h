#pragma once
#include <memory>

namespace tw {

class Animator;
struct AnimatorStateInfo;

/// Declares the copy operation every concrete state behaviour needs (each animator gets its
/// own copies of the behaviours its controller's states carry).
#define TW_STATE_BEHAVIOUR(Class)                                                                                \
 public:                                                                                                         \
  std::shared_ptr<::tw::StateMachineBehaviour> Clone() const override { return std::make_shared<Class>(*this); } \
                                                                                                                 \
 private:

/// Behaviour attached to a state of an animator: told when the state is entered, updated
/// while it plays, and left. Override only what is needed.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual std::shared_ptr<StateMachineBehaviour> Clone() const = 0;

  /// The state became current (played, cross-faded or transitioned to).
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
  /// Every animator update while the state plays (also while fading in or out).
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
  /// The state stopped playing (another state took over).
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
};

}  // namespace tw
