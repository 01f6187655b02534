// The pace of a run in the shipped game: forward speeds per fixed step, the weave's reach and
// smoothness, the intro, the jump curves, and the arch and pad tunables. The fixed step is
// 1/60 s (kGameFixedStep), two steps in every frame at 30 frames per second.
#include "core/GameManager.h"
#include "game/SceneParts.h"
#include "platform/math/AnimationCurve.h"

using tw::AnimationCurve;
using tw::Keyframe;

namespace scene {

void TuneMotion(GameManager& gm) {
  // Forward: a step moves MoveSpeed / MoveAmp, so the starting speed of 0.16 runs about 6.9
  // units a second. Each arch passed adds one speed level of 0.03 (about 1.3 units a second);
  // twelve levels fill the power bar and reach the top speed, and the final jump lands one
  // bonus piece of the reward field further per level.
  gm.MoveAmp = 1.4f;
  gm.move_Limits = {0.16f, 0.52f};
  gm.move_SpeedAdd = 0.03f;
  gm.move_SpeedSub = 0.03f;
  gm.move_targetLerp = 1.5f;

  // The weave: one full swing a second to about +-5, rest places at +-7. The logical and the
  // visible characters follow quickly enough to reach the swing's width.
  gm.LerpSpeed = 24;
  gm.LerpEase = 20;
  // The shells roll about as fast as a ball of their size running at the starting speed.
  gm.SpinSpeed = -14;

  // The intro advances every frame and every fixed step: the run-in takes about 0.2 s of held
  // touch and the whole intro about 0.4 s.
  gm.IntroSpeedB = 2.2f;

  // Camera follow: half a second to settle on the jumping pair.
  gm.camFollowGradeSpeed = 2;

  // Jumps: trails show strongly through the flight and fade as the pair lands; the final
  // jump keeps them; the landing squash is quick and springs back.
  gm.aTrailJump = AnimationCurve{Keyframe(0, 0.35f, 0, 8), Keyframe(0.15f, 1), Keyframe(0.8f, 1), Keyframe(1, 0.25f)};
  gm.aTrailJumpFin = AnimationCurve{Keyframe(0, 1), Keyframe(1, 1)};
  gm.aSquishCurve = AnimationCurve{Keyframe(0, 0), Keyframe(0.03f, 1), Keyframe(0.12f, 0)};
}

}  // namespace scene
