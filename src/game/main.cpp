#include <optional>
#include <string>

#include "game/GameScene.h"
#include "game/LevelFiles.h"
#include "platform/app/App.h"
#include "platform/app/Engine.h"
#include "platform/app/Log.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"

int main(int argc, char** argv) {
  static tw::UISystem ui;
  tw::GameDefinition game;
  game.firstScene = "Game";
  game.setup = [](tw::Engine& engine, const tw::AppOptions& o) {
    engine.AddSystem(&ui);
    tw::Time::SetFixedDeltaTime(kGameFixedStep);
    GameSceneOptions scene;
    scene.level = o.level >= 1 ? o.level : -1;
    if (!o.layoutFile.empty()) {
      scene.layoutText = LevelFiles::Read(o.layoutFile);
      if (!scene.layoutText) tw::Log::Error("Playing the shipped levels instead of " + o.layoutFile);
    }
    engine.RegisterScene("Game", [scene] { BuildGameScene(scene); });
  };
  return tw::RunApp(argc, argv, game);
}
