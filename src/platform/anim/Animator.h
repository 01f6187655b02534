#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace tw {

class Transform;

/// What a layer is playing.
struct AnimatorStateInfo {
  std::string name;          ///< "" when the layer plays nothing
  float normalizedTime = 0;  ///< whole part: loops done; grows past 1 for clips that hold
  float length = 0;          ///< seconds of the clip
  float speed = 1;           ///< the state's speed (with its parameter)
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

enum class AnimatorUpdateMode {
  Normal,        ///< advances with game time (stops while the time scale is 0)
  UnscaledTime,  ///< advances with real frame time
};

/// Plays the states of a controller on its object and the children below: every frame
/// (while enabled) it advances the layers, runs transitions, state behaviours and animation
/// events, and writes the animated properties. Properties that any state animates go back to
/// their values from before the animator first ran whenever no playing state drives them.
class Animator final : public Component {
  TW_COMPONENT(Animator)

 public:
  Animator() = default;
  explicit Animator(AnimatorControllerPtr c) : controller_(std::move(c)) {}

  void SetController(AnimatorControllerPtr c);
  const AnimatorControllerPtr& Controller() const { return controller_; }

  /// Playback speed of the whole animator.
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  /// Starts `state` at once from `normalizedTime` (0: its start), on `layer` or, with -1, on
  /// the first layer that has it. An unknown state is logged and ignored.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
  /// Fades from what plays now to `state` over `normalizedDuration` of the current state's
  /// length; the new state starts at `normalizedTime`.
  void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTime = 0);
  bool HasState(int layer, std::string_view state) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The state being faded to; empty name when no fade runs.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  int LayerCount() const;
  int GetLayerIndex(std::string_view layerName) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  /// Parameters; an unknown name is logged and ignored (getters give 0 / false).
  void SetFloat(std::string_view param, float value);
  float GetFloat(std::string_view param) const;
  void SetInteger(std::string_view param, int value);
  int GetInteger(std::string_view param) const;
  void SetBool(std::string_view param, bool value);
  bool GetBool(std::string_view param) const;
  void SetTrigger(std::string_view param);
  void ResetTrigger(std::string_view param);
  bool HasParameter(std::string_view param) const;

  /// Advances by `dt` seconds (times `speed`) and writes the pose; the frame callback calls it
  /// with the frame time. Tests and tools may call it directly.
  void Advance(float dt);
  /// Forgets the recorded rest values and the playing states; the next update starts afresh.
  void Rebind();

  void Update() override;

 private:
  struct Playing {
    int state = -1;
    float time = 0;  // seconds along the state, unwrapped
    bool fresh = true;
  };
  struct LayerRun {
    Playing current, next;                    // next.state >= 0 while a fade runs
    float fadeElapsed = 0, fadeDuration = 0;  // seconds
    float weight = 1;
  };
  struct Bound {
    std::string path;
    AnimatedProperty property;
    std::string floatName;
    Handle<Transform> target;
    int param = -1;  // a named float that is an animator parameter
    float rest = 0;
    bool resolved = false;
  };
  struct Runtime {
    bool ready = false;
    std::vector<LayerRun> layers;
    std::vector<float> params;
    std::vector<int> layerOffset;  // first flattened state index of each layer
    std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>> behaviours;  // per flattened state
    std::vector<std::vector<std::pair<int, const AnimationCurve*>>> curves;       // per flattened state
    std::vector<Bound> bound;
    bool eventWarned = false;
    /// A transform's animated properties, written once per target and frame.
    struct PoseWrite {
      Transform* t;
      Vector3 v[3];
      bool touched[3];
    };
    // Scratch of WritePose, kept so that a frame allocates nothing.
    std::vector<float> value, a, b;
    std::vector<char> hasA, hasB;
    std::vector<PoseWrite> pending;
  };

  void Prepare();
  const AnimatorState* StateAt(int layer, int state) const;
  int ParamIndex(std::string_view param, AnimatorParameterType type, const char* op) const;
  float ParamValue(int index) const;
  int ResolveLayer(std::string_view state, int layer) const;
  void Enter(int layer, int state, float normalizedTime, float fadeSeconds);
  void FinishFade(int layer);
  AnimatorStateInfo Info(int layer, const Playing& p) const;
  float StateSpeed(const AnimatorState& s) const;
  float StateLength(const AnimatorState& s) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void CheckTransitions(int layer);
  void Step(int layer, Playing& p, float dt);
  void CallBehaviours(int layer, const Playing& p, int which);
  float SampleTime(const AnimatorState& s, float time) const;
  bool ResolveBound(Bound& b);
  void WritePose();

  AnimatorControllerPtr controller_;
  Transient<Runtime> run_;
};

}  // namespace tw
