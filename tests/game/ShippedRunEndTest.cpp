// The shipped scene played to its ends: a held run into the blocks cracks, then breaks the
// shells and fails without saving; the scripted run of level 1 lands in the reward field,
// saves the totals and the next level, shows the complete screen and reloads at its NEXT.
#include <gtest/gtest.h>

#include "ShippedSceneTest.h"

#include <filesystem>
#include <string>

#include "core/GameManager.h"
#include "game/GameScene.h"
#include "platform/ScratchFolder.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "screens/UI_Objs.h"

namespace {

const std::string kProduct = tw::Application::ProductName();

class ShippedRunEnd : public ShippedSceneTest {
 protected:
  static bool HasBroken(const tw::Handle<tw::GameObject>& shell) {
    return shell->transform()->Find("broken") != nullptr;
  }
};

TEST_F(ShippedRunEnd, AHeldRunIntoTheBlocksCracksThenBreaksTheShellsAndFails) {
  Load(3);  // "dodge the blocks": blocks in the middle, where a held pair weaves
  engine.Frame(1.0 / 30);
  ASSERT_EQ(Gm().hpLeft, 1);
  tw::LogCapture log;
  Touch(true);
  int f = 0;
  for (; f < 600 && Gm().hpLeft > 0; ++f) engine.Frame(1.0 / 30);
  ASSERT_EQ(Gm().hpLeft, 0) << "the first block cracks the shells";
  EXPECT_EQ(Gm().Char1bMat->GetTexture("_MainTex"), Gm().CrackTex);
  EXPECT_EQ(Gm().GameOver, 0);
  for (; f < 600 && Gm().GameOver == 0; ++f) engine.Frame(1.0 / 30);
  ASSERT_EQ(Gm().GameOver, 20) << "the second block ends the run, handled by the frame loop";
  EXPECT_EQ(Gm().hpLeft, -1);
  EXPECT_TRUE(HasBroken(Gm().char1Shell) && HasBroken(Gm().char2Shell));
  EXPECT_TRUE(Gm().UI_canvas) << "the continue offer or the failed screen";
  EXPECT_TRUE(log.HasPart("level_finish over"));
  // The pair is thrown forward and comes to rest on the road, not through it: on untouched road
  // at 0.37 (the collider lies 0.35 under the road's top), a little lower where it lies in the
  // ruts it pressed (0.26 here).
  for (int k = 0; k < 20; ++k) engine.Frame(1.0 / 30);
  const float y = Gm().jumpBody->transform()->Position().y;
  EXPECT_GT(y, 0.0f);
  EXPECT_LT(y, 2.0f);
  EXPECT_FALSE(tw::PlayerPrefs::HasKey(kProduct + "_Level")) << "a failed run saves nothing";
}

TEST_F(ShippedRunEnd, TheScriptedRunOfLevelOneWinsSavesAndLoadsTheNextLevel) {
  Load(-1);  // the saved level: none yet, so level 1
  ASSERT_EQ(Gm().Level, 1);
  const uint64_t firstId = Gm().InstanceId();
  tw::LogCapture log;
  int coinsAtFinish = -1;
  bool completeShown = false;
  for (int f = 1; f <= 900 && GameManager::instance && GameManager::instance->InstanceId() == firstId; ++f) {
    if (f == 1 || f == 330) Touch(true);
    if (f == 200) Touch(false);
    engine.Frame(1.0 / 30);
    if (!GameManager::instance || GameManager::instance->InstanceId() != firstId) break;
    if (coinsAtFinish < 0 && Gm().CoolShow == 3) coinsAtFinish = Gm().CoinsTotal;
    if (Gm().GameOver == 20 && !completeShown) {
      // The complete screen waits for its NEXT control.
      completeShown = true;
      ASSERT_TRUE(Gm().UI_canvas);
      Gm().UI_canvas->GetComponent<UI_Objs>()->NextLvl();
      // The touch held since frame 330 keeps the level until it is lifted.
      for (int k = 0; k < 10; ++k) engine.Frame(1.0 / 30);
      ASSERT_EQ(Gm().InstanceId(), firstId);
      Touch(false);
    }
  }
  ASSERT_GT(coinsAtFinish, 0) << "the run reached a reward piece";
  EXPECT_TRUE(completeShown);
  EXPECT_TRUE(log.HasPart("rewardCol: fin_"));
  EXPECT_TRUE(log.HasPart("level_finish win"));
  EXPECT_EQ(tw::PlayerPrefs::GetInt(kProduct + "_Coins", -1), coinsAtFinish);
  EXPECT_EQ(tw::PlayerPrefs::GetInt(kProduct + "_Doamonds", -1), 0);
  EXPECT_EQ(tw::PlayerPrefs::GetInt(kProduct + "_Level", -1), 2);
  ASSERT_TRUE(GameManager::instance);
  EXPECT_NE(Gm().InstanceId(), firstId) << "the scene was reloaded";
  EXPECT_EQ(Gm().Level, 2);
  EXPECT_EQ(Gm().CoinsTotal, coinsAtFinish);
}

}  // namespace
