#pragma once
// A fixture that builds the shipped game's scene at a level, with its saved progress in a
// folder of its own, the services' test doubles and a touch at the screen's centre.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameManager.h"
#include "game/GameScene.h"
#include "platform/ScratchFolder.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"

class ShippedSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = scratch.Path();  // a folder of its own: the same test may run in other builds at once
    tw::PlayerPrefs::UseFolder(dir.string());
    tw::Services::InstallTestDoubles();
    tw::Input::Reset();
    engine.AddSystem(&input);
    tw::Time::SetFixedDeltaTime(kGameFixedStep);
  }
  void TearDown() override {
    tw::Input::Reset();
    tw::PlayerPrefs::Close();
    tw::PlayerPrefs::UseFolder("");
    tw::Services::Reset();
    std::filesystem::remove_all(dir);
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

  tw::test::ScratchFolder scratch;
  std::filesystem::path dir;
  tw::Engine engine;
  tw::InputSystem input;
};
