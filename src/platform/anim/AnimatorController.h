#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/StateMachineBehaviour.h"

namespace tw {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;  ///< floats as is; ints, bools and triggers as 0/1 or whole numbers
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// A test of one parameter: If / IfNot for bools and triggers, the others against `threshold`.
struct AnimatorCondition {
  ConditionMode mode = ConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

/// A move from one state to another when its conditions hold (all of them) and, with an exit
/// time, once the source state's normalised time reaches it. Triggers used by a transition
/// are consumed when it starts.
struct AnimatorTransition {
  std::string from;  ///< "" for any state
  std::string to;
  bool hasExitTime = false;
  float exitTime = 1;                ///< normalised time of the source state
  float duration = 0;                ///< cross-fade length, normalised to the source state's length
  bool canTransitionToSelf = false;  ///< for any-state transitions
  std::vector<AnimatorCondition> conditions;

  AnimatorTransition& When(ConditionMode mode, std::string parameter, float threshold = 0) {
    conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
  }
  AnimatorTransition& ExitTime(float normalised) {
    hasExitTime = true;
    exitTime = normalised;
    return *this;
  }
  AnimatorTransition& Duration(float normalised) {
    duration = normalised;
    return *this;
  }
};

/// A state of a layer: a clip (or none) played at a speed, with behaviours.
struct AnimatorState {
  std::string name;
  AnimationClipPtr clip;
  float speed = 1;
  std::string speedParameter;        ///< a float parameter multiplying the speed, "" for none
  float cycleOffset = 0;             ///< normalised start offset of the clip
  std::string cycleOffsetParameter;  ///< a float parameter giving the offset, "" for none
  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;

  /// Adds a behaviour; each animator that uses the controller plays its own copy.
  template <class T, class... Args>
  T* AddBehaviour(Args&&... args) {
    auto b = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = b.get();
    behaviours.push_back(std::move(b));
    return raw;
  }
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1;  ///< layer 0 always counts fully
  std::deque<AnimatorState> states;
  std::string defaultState;  ///< "" for the first state
  std::deque<AnimatorTransition> transitions;
};

/// The state machine an animator plays: layers of states, parameters and transitions. Built
/// once in code and shared by every animator (and every copy) that uses it.
class AnimatorController {
 public:
  explicit AnimatorController(std::string controllerName = "");
  static std::shared_ptr<AnimatorController> Make(std::string controllerName = "");

  std::string name;

  /// Layer 0 ("Base Layer") exists from the start.
  AnimatorLayer& AddLayer(std::string layerName, float defaultWeight = 1);
  AnimatorState& AddState(std::string stateName, AnimationClipPtr clip, int layer = 0);
  AnimatorParameter& AddParameter(std::string paramName, AnimatorParameterType type, float defaultValue = 0);
  AnimatorTransition& AddTransition(std::string from, std::string to, int layer = 0);
  AnimatorTransition& AddAnyStateTransition(std::string to, int layer = 0) {
    return AddTransition("", std::move(to), layer);
  }

  int LayerCount() const { return static_cast<int>(layers_.size()); }
  AnimatorLayer& Layer(int index) { return layers_[static_cast<size_t>(index)]; }
  const AnimatorLayer& Layer(int index) const { return layers_[static_cast<size_t>(index)]; }
  const std::deque<AnimatorParameter>& Parameters() const { return parameters_; }
  /// Index of a state in a layer, or -1.
  int FindState(int layer, std::string_view stateName) const;

 private:
  std::deque<AnimatorLayer> layers_;
  std::deque<AnimatorParameter> parameters_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace tw
