#pragma once
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

/// An obstacle that moves in when the player comes near: it slides from where it was placed
/// to its "Pos" child, then grows from a flat sliver to its full size, digging the ground
/// around itself as it goes. Its first child is the visible body that is scaled.
class ObstacleAnim final : public tw::Component {
  TW_COMPONENT(ObstacleAnim)

 public:
  /// Activation distance.
  float DistMoveThresh = 10;
  /// Move progress at which the scale-in starts.
  float MoveScale_Thresh = 0.9f;
  /// Activate by the z gap instead of the straight distance.
  bool ForwardDistanceCheck = false;
  /// Move progress to blend (0 start, 1 target).
  tw::AnimationCurve aMoveIntro;
  /// Speed of both the move and the scale.
  float moveSpeed = 2;
  /// Scale progress to blend.
  tw::AnimationCurve aScaleIntro;
  /// Extra factor of the scale speed.
  float scaleSpeed = 2;
  /// Final local scale of the first child.
  tw::Vector3 EndScale{1, 1, 1};
  tw::Vector3 fromPos;
  tw::Vector3 toPos;
  tw::Vector3 fromScale;
  float moveT = 0;
  float scaleT = 0;
  bool hasTarget = false;
  float distPlayer = 0;
  bool scalingOn = false;

  void Start() override;
  void Update() override;
  /// One step of the move (and its dig).
  void MoveInStep();
  /// One step of the scale-in.
  void ScaleInStep();
  /// The move and the scale are both over: nothing is left to do or to dig.
  bool Finished() const { return moveT >= 1 && scaleT >= 1; }
};
