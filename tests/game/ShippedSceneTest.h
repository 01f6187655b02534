#pragma once
// A fixture that builds the shipped game's scene at a level, with its saved progress in a
// folder of its own, the services' test doubles and a touch at the screen's centre.
#include <gtest/gtest.h>

#include "RunEnvironment.h"
#include "core/GameManager.h"
#include "game/GameScene.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/time/Time.h"

class ShippedSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.AddSystem(&input);
    tw::Time::SetFixedDeltaTime(kGameFixedStep);
  }
  /// Builds the shipped scene at `level`.
  void Load(int level) {
    GameSceneOptions options;
    options.level = level;
    engine.RegisterScene("Game", [options] { BuildGameScene(options); });
    engine.LoadSceneNow("Game");
  }
  /// Queues a touch press or release at the screen's centre for the next frame.
  void Touch(bool down) {
    tw::InputEvent e;
    e.kind = down ? tw::InputEvent::Kind::TouchDown : tw::InputEvent::Kind::TouchUp;
    e.position = {270, 480};
    tw::Input::Queue(e);
  }
  static GameManager& Gm() { return *GameManager::instance; }

  tw::test::RunEnvironment env;  // a folder of its own: the same test may run in other builds at once
  tw::Engine engine;
  tw::InputSystem input;
};
