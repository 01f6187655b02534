// The shipped scene as a player sees it: the rig turns at the first touch, the colours blend
// in, coins are taken on both sides with a praise, dust rises, the power bar shows on the
// finish road and the camera takes its end pose on the final jump; the moving block of level
// 3 slides into the middle and grows before the pair arrives.
#include <gtest/gtest.h>

#include "ShippedSceneTest.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "core/AnimPlay_AutoDelay.h"
#include "core/GameManager.h"
#include "core/ObstacleAnim.h"
#include "game/GameScene.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"

using tw::GameObject;
using tw::Quaternion;
using tw::Vector3;

namespace {

// Adds nothing to the shared fixture, which supplies engine, Load, Gm and Touch; the subclass only
// gives these tests a suite name of their own.
class ShippedPresentation : public ShippedSceneTest {};

TEST_F(ShippedPresentation, LevelOneTurnsBlendsCollectsBothSidesAndEndsInTheEndPose) {
  Load(1);
  engine.Frame(1.0 / 30);  // the controller starts: the level is built, nothing is touched yet
  GameManager& gm = Gm();
  ASSERT_GE(gm.camRotations.size(), 2u);
  EXPECT_LT(Quaternion::Angle(gm.mCam->transform()->Rotation(), Quaternion::Euler(gm.camRotations[0])), 0.01f)
      << "before the first touch the rig shows the pair from the side";
  // Guards the turn check at frame 20: were the two poses nearly equal, that check would pass with
  // a rig that never moved.
  ASSERT_GT(Quaternion::Angle(Quaternion::Euler(gm.camRotations[0]), Quaternion::Euler(gm.camRotations[1])), 10.0f)
      << "the first touch turns the rig visibly";
  // Opened after the level is built, so the messages searched for at the end come from the run
  // itself.
  tw::LogCapture log;
  bool left = false, right = false, praise = false, dust = false, bar = false, endPose = false;
  const tw::Camera* endCam = gm.pEndCam[0]->GetComponentInChildren<tw::Camera>(true);
  const tw::MaterialPtr target =
      gm.cm_1[static_cast<size_t>(GameManager::ColorIndex(1, static_cast<int>(gm.cm_1.size())))];
  bool blended = false;
  // Winning loads the next level, which brings a new controller. The id tells the two apart, so
  // the loop ends with the first level, or after 900 frames (30 seconds of game time).
  const uint64_t firstId = gm.InstanceId();
  for (int f = 1; f <= 900 && GameManager::instance && GameManager::instance->InstanceId() == firstId; ++f) {
    // Held for frames 1 to 199, released for 200 to 329, then held again to the end.
    if (f == 1 || f == 330) Touch(true);
    if (f == 200) Touch(false);
    engine.Frame(1.0 / 30);
    // The frame just run may have replaced the scene, and gm still refers to the first controller,
    // so this must come before any read through gm.
    if (!GameManager::instance || GameManager::instance->InstanceId() != firstId) break;  // the next level
    if (f == 20) {
      EXPECT_EQ(gm.camRotIndex, 1);
      EXPECT_LT(Quaternion::Angle(gm.mCam->transform()->Rotation(), Quaternion::Euler(gm.camRotations[1])), 0.5f)
          << "turned behind the pair";
    }
    // The flags below latch: a sight in one frame is enough, since coins, praise and effects may
    // be gone by the end. A coin's side is the sign of its x, with 0 counted as right.
    for (auto* group : gm.BG_Parent->GetComponentsInChildren<AnimPlay_AutoDelay>())
      for (tw::Transform* coin : group->transform()->Children())
        if (gm.PickupCollected(coin->gameObject())) (coin->Position().x < 0 ? left : right) = true;
    for (tw::Transform* t : gm.Canvas->transform()->Children()) praise |= t->gameObject()->name == "CoolText(Clone)";
    // Both characters must raise dust in the same frame.
    dust |= gm.Char1M->transform()->Find("Mesh/dust_fx")->gameObject()->ActiveSelf() &&
            gm.Char2M->transform()->Find("Mesh/dust_fx")->gameObject()->ActiveSelf();
    bar |= gm.fJump_PowBar->alpha > 0.9f;
    const tw::Color c = gm.Char1bMat->color(), t = target->color();
    // The red, green and blue differences are summed and must stay below 0.001 together; alpha is
    // not compared.
    blended |= std::fabs(c.r - t.r) + std::fabs(c.g - t.g) + std::fabs(c.b - t.b) < 1e-3f;
    // Only frames late in the final jump count, so a similar field of view earlier in the run does
    // not pass for the end pose.
    if (gm.LastJump && gm.jumpAdd > 0.9f && gm.Jump == 2)
      endPose |= std::fabs(tw::Camera::Main()->fieldOfView - endCam->fieldOfView) < 1.5f;
  }
  EXPECT_TRUE(left && right) << "coins taken on both sides of the road";
  EXPECT_TRUE(praise);
  EXPECT_TRUE(log.HasPart("Collected c"));
  EXPECT_TRUE(blended) << "the first shell took the level's colour";
  EXPECT_TRUE(dust);
  EXPECT_TRUE(bar) << "the power bar faded in on the finish road";
  EXPECT_TRUE(endPose) << "the camera neared its end field of view on the final jump";
  EXPECT_TRUE(log.HasPart("rewardCol: fin_"));
}

TEST_F(ShippedPresentation, TheMovingBlockOfLevelThreeSlidesIntoTheMiddleAndGrowsBeforeThePairArrives) {
  Load(3);
  engine.Frame(1.0 / 30);
  ObstacleAnim* block = nullptr;
  // With several moving blocks the last one found is used.
  for (auto* a : Gm().BG_Parent->GetComponentsInChildren<ObstacleAnim>()) block = a;
  ASSERT_NE(block, nullptr) << "level 3 has a moving block";
  const float startX = block->transform()->Position().x;
  EXPECT_GT(startX, 9) << "it waits beyond the edge";
  Touch(true);
  engine.Frame(1.0 / 30);
  Touch(false);
  int f = 0;
  // f counts frames from the release until the block finishes, at most 300; the check for more
  // than 15 below thus means over half a second.
  for (; f < 300 && !block->Finished(); ++f) engine.Frame(1.0 / 30);
  ASSERT_TRUE(block->Finished());
  EXPECT_LT(std::fabs(block->transform()->Position().x), 0.5f);
  // The parent slides while its first child carries the size, so position and scale are read from
  // different objects.
  EXPECT_GT(block->transform()->GetChild(0)->LocalScale().x, 0.9f);
  EXPECT_GT(f, 15) << "the move lasts long enough to be seen";
  // Read in the frame where the block finished, so this is the road still left between it and the
  // pair.
  EXPECT_GT(block->transform()->Position().z - Gm().PlayerZ(), 8) << "in place well before the pair arrives";
  EXPECT_EQ(Gm().GameOver, 0);
}

}  // namespace
