#pragma once
#include <string>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/time/Routine.h"

namespace tw {
class MeshRenderer;
}

/// A jump pad (trampoline, spring, slope pad, the finish pad) or an arch. A pad hands a jump to
/// the run controller when the player reaches it; an arch arms when the player comes near,
/// counts a miss when the player goes by without touching it, and on a pass raises the run's
/// target speed and lights up, alone or with its whole group. The layout interpreter fills the
/// pad values of slope and finish pads.
class Spring_Jump final : public tw::Component {
  TW_COMPONENT(Spring_Jump)

 public:
  /// Reach distance of a pad; arming and pass distance of an arch.
  float DistThresh = 1;
  /// Measure from the player pivot instead of the first character.
  bool LineChk = false;
  /// Jump speed handed to the run (times `jumpSpeedFactor`).
  float InfusedJumpSpeed = 0;
  /// Jump height handed to the run (times `jumpHeightFactor`).
  float InfusedJumpPower = 0;
  /// A pass lights every arch of the group.
  bool MultiArches = false;
  /// The finish pad: fires once and marks the run's last jump.
  bool LastJump = false;
  /// The object is an arch, not a pad.
  bool ArchPoint = false;
  /// Seconds of the arch light-up.
  float archLightTime = 0.1f;
  /// Seconds into the light-up at which "bounce" plays.
  float archBounceDelay = 0.02f;
  /// Peak alpha of the glow colour.
  float a_Color = 1;
  /// Peak alpha of the glow emission.
  float a_Emiss = 0.45f;
  /// Start offset of the scrolling glow texture.
  float OffestW = 1;
  /// Glow intensity over the light-up (input 0..1).
  tw::AnimationCurve ArchFx;
  /// Jump start z and landing z handed to the run.
  tw::Vector2 Jump_Pos;
  /// Last measured distance to the player (display only).
  float distPlayer = 0;
  /// Debug text written by the layout interpreter.
  std::string debStr;
  float jumpSpeedFactor = 1;
  float jumpHeightFactor = 1;
  /// 0 idle, 1 triggered (pad) or armed (arch), 2 passed, 3 missed.
  int padState = 0;
  /// The running light-up (not carried over to copies).
  tw::Transient<tw::RoutineHandle> archRoutine;
  /// Debug trail of arch events.
  std::string debS;

  ~Spring_Jump() override;
  /// Lists the pad among the woken ones (`Woken`).
  void Awake() override;
  /// Picks the jump factors by the object's name.
  void Start() override;
  /// The reach, arm, pass and miss checks.
  void Update() override;
  void DeclareMethods(tw::MethodList& m) override;

  /// Marks this arch passed and starts its light-up.
  void ArchGo_Do();
  /// Every pad and arch whose Awake has run and that is not freed, in no particular order: the
  /// components of an object active in the hierarchy are among them, so the level start finds
  /// its pads without looking at every component of the level. Main thread only.
  static const std::vector<Spring_Jump*>& Woken();

 private:
  void TriggerJump();
  void PassArch();
  tw::Routine ArchLightRoutine(tw::Handle<tw::MeshRenderer> renderer, tw::MaterialPtr def, tw::MaterialPtr pass);
};
