// Every shipped level builds cleanly, has its finish, and leaves the pair a way through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "RunEnvironment.h"
#include "core/GameManager.h"
#include "core/Spring_Jump.h"
#include "core/TextOps.h"
#include "game/GameScene.h"
#include "game/LevelFiles.h"
#include "platform/ScratchFolder.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Transform.h"
#include "platform/storage/PlayerPrefs.h"

using tw::GameObject;
using tw::Vector3;

namespace {

int ShippedLevelCount() {
  auto text = LevelFiles::Read(LevelFiles::LayoutPath());
  return text ? static_cast<int>(TextOps::Split(*text, '#').size() / 2) : 0;
}

class ShippedLevels : public ::testing::Test {
 protected:
  tw::test::RunEnvironment env;  // a folder of its own: tests run side by side
};

/// Where the pair can be at a road distance: resting at the sides, weaving over the middle.
struct Ways {
  bool rest = false, weave = false;
};

bool Ground(float x, float z) { return tw::Physics::Raycast({x, 3, z}, Vector3::down(), 6.0f); }

TEST_F(ShippedLevels, EveryLevelBuildsWithoutWarningsAndCanBeWon) {
  const int count = ShippedLevelCount();
  ASSERT_GE(count, 20);
  for (int level = 1; level <= count + 3; ++level) {  // and a few levels of the after-sequence
    tw::Engine engine;
    tw::LogCapture log;
    GameSceneOptions options;
    options.level = level;
    BuildGameScene(options);
    engine.Frame(1.0 / 30);
    GameManager& gm = *GameManager::instance;
    const std::string label = "level " + std::to_string(level);
    EXPECT_EQ(log.Count(tw::LogLevel::Warning), 0) << label;
    EXPECT_EQ(log.Count(tw::LogLevel::Error), 0) << label;
    for (const auto& line : log.Lines())
      if (line.level != tw::LogLevel::Info) ADD_FAILURE() << label << ": " << line.text;
    ASSERT_GT(gm.finRoadDist, 0) << label;
    ASSERT_GT(gm.finDist, gm.finRoadDist) << label;
    ASSERT_NE(gm.roadPieces.back()->name.find("reward_field"), std::string::npos) << label;

    // Spans flown over: slope pads (from just after their start to the landing) and trampolines
    // (from the pads to six further on); the side trampolines launch only a pair at rest.
    std::vector<std::pair<float, float>> air;
    std::vector<float> restPads;
    for (auto* pad : gm.BG_Parent->GetComponentsInChildren<Spring_Jump>()) {
      const float z = pad->transform()->Position().z;
      if (pad->LastJump || pad->ArchPoint) continue;
      if (TextOps::Contains(pad->name(), "tramp")) {
        air.push_back({z, z + gm.TrampolinesSpacing});
        if (std::fabs(pad->transform()->Position().x) > 5) restPads.push_back(z);
      } else if (pad->Enabled()) {
        air.push_back({pad->Jump_Pos.x + 0.8f, pad->Jump_Pos.y});
      }
    }
    std::vector<Vector3> obstacles;
    for (tw::Transform* t : gm.BG_Parent->transform()->Children())
      for (tw::Transform* o : t->Children())
        if (o->gameObject()->ActiveInHierarchy() && o->gameObject()->name.size() == 2 &&
            o->gameObject()->name[0] == 'o')
          for (tw::Transform* block : o->Children()) obstacles.push_back(block->Position());

    // Walk the road: at every step one way must be open, and a change between ways needs a
    // stretch of 2 where both are open (the pair moves out or in meanwhile).
    bool canRest = true, canWeave = true;  // what the pair may be doing at this point
    float bothSince = -1e9f;
    for (float z = 0; z < gm.finRoadDist; z += 0.5f) {
      Ways w;
      const bool flying = std::any_of(air.begin(), air.end(), [&](auto s) { return z >= s.first && z <= s.second; });
      if (flying) {
        w.rest = w.weave = true;
      } else {
        w.rest = Ground(7, z);
        w.weave = Ground(0, z) && Ground(2.5f, z) && Ground(5, z);
        for (const Vector3& o : obstacles) {
          if (std::fabs(o.z - z) > 1.2f) continue;
          if (std::fabs(std::fabs(o.x) - 7) < 1.5f) w.rest = false;
          if (std::fabs(o.x) < 6.2f) w.weave = false;
        }
      }
      for (float pz : restPads)
        if (std::fabs(pz - z) < 0.3f) w.weave = false;
      if (w.rest && w.weave) {
        if (bothSince < -1e8f) bothSince = z;
      } else {
        bothSince = -1e9f;
      }
      const bool switchRoom = bothSince > -1e8f && z - bothSince >= 2;
      const bool nextRest = w.rest && (canRest || switchRoom);
      const bool nextWeave = w.weave && (canWeave || switchRoom);
      ASSERT_TRUE(nextRest || nextWeave) << label << ": no way through at z " << z;
      canRest = nextRest || (canRest && w.rest);
      canWeave = nextWeave || (canWeave && w.weave);
      if (w.rest && w.weave && switchRoom) canRest = canWeave = true;
    }
  }
}

TEST_F(ShippedLevels, ALayoutFileReplacesTheShippedLevels) {
  tw::Engine engine;
  tw::LogCapture log;
  GameSceneOptions options;
  options.level = 1;
  options.layoutText = "Try#r1/r1;o9/r2f";
  BuildGameScene(options);
  engine.Frame(1.0 / 30);
  EXPECT_TRUE(log.Has("spRoad: 10 - 2"));
  EXPECT_TRUE(log.Has("Wrong Obstacle Name: o9 -- under parent 1(Clone)"));
  EXPECT_FLOAT_EQ(GameManager::instance->finDist, 20);
}

TEST_F(ShippedLevels, ALayoutPathThatIsNoFileOrTooLargeIsRefusedWithAMessage) {
  tw::test::ScratchFolder folder;
  const std::string big = folder.File("big.txt");
  tw::test::ScratchFolder::Write(big, std::string(LevelFiles::kMaxLayoutBytes + 1, 'r'));
  const std::pair<std::string, std::string> cases[] = {
      {folder.Path(), folder.Path() + " is a folder, not a file"},
      {"/dev/zero", "/dev/zero is not a regular file (a device or a pipe)"},
      {big, big + " is larger than 4194304 bytes"},
  };
  for (const auto& [path, message] : cases) {
    tw::LogCapture log;
    EXPECT_FALSE(LevelFiles::Read(path).has_value()) << path;
    EXPECT_EQ(log.Texts(tw::LogLevel::Error), std::vector<std::string>{"Cannot read the layout file: " + message});
  }
}

}  // namespace

TEST_F(ShippedLevels, TheLevelAskedForHoldsForTheFirstLoadOnly) {
  tw::Engine engine;
  tw::LogCapture log;
  GameSceneOptions options;
  options.level = 3;
  RegisterGameScene(engine, options);
  ASSERT_TRUE(engine.LoadSceneNow("Game"));
  engine.Frame(1.0 / 30);
  EXPECT_EQ(GameManager::instance->Level, 3);
  tw::PlayerPrefs::SetInt(tw::Application::ProductName() + "_Level", 4);  // as a win saves it
  ASSERT_TRUE(engine.LoadSceneNow("Game"));
  engine.Frame(1.0 / 30);
  EXPECT_EQ(GameManager::instance->ForceLevel, -1);
  EXPECT_EQ(GameManager::instance->Level, 4);
}
