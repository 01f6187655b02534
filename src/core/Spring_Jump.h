#pragma once
#include <string>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

/// A jump pad (trampoline, spring, slope pad, the finish pad) or an arch. The layout
/// interpreter fills the pad values of slope and finish pads.
///
/// Still in its least form: the fields, and the jump factors chosen by name at start. The reach,
/// arm, pass and miss checks come with the jump pads and arches.
class Spring_Jump final : public tw::Component {
  TW_COMPONENT(Spring_Jump)

 public:
  float DistThresh = 1;
  bool LineChk = false;
  float InfusedJumpSpeed = 0;
  float InfusedJumpPower = 0;
  bool MultiArches = false;
  /// The finish pad: fires once and marks the run's last jump.
  bool LastJump = false;
  bool ArchPoint = false;
  float archLightTime = 0.1f;
  float archBounceDelay = 0.02f;
  float a_Color = 1;
  float a_Emiss = 0.45f;
  float OffestW = 1;
  tw::AnimationCurve ArchFx;
  /// Jump start z and landing z handed to the run core.
  tw::Vector2 Jump_Pos;
  float distPlayer = 0;
  std::string debStr;
  float jumpSpeedFactor = 1;
  float jumpHeightFactor = 1;
  /// 0 idle, 1 triggered or armed, 2 passed, 3 missed.
  int padState = 0;
  tw::RoutineHandle archRoutine;
  std::string debS;

  void Start() override;
};
