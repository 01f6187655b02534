/*
 * Fills in the game definition (scene names and a set-up callback that turns command-line options
 * into scene registrations) and hands it to tw::RunApp, whose result is the exit code.
 */
#include <optional>
#include <string>

#include "game/GameScene.h"
#include "game/LevelFiles.h"
#include "game/PaintScene.h"
#include "game/TracksScene.h"
#include "platform/app/App.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/time/Time.h"

int main(int argc, char** argv) {
  tw::GameDefinition game;
  game.firstScene = "Game";
  game.namedScenes = {{"game", "Game"}, {"tracks", "Tracks"}, {"paint", "Paint"}};
  game.setup = [](tw::Engine& engine, const tw::AppOptions& o) {
    tw::Time::SetFixedDeltaTime(kGameFixedStep);
    GameSceneOptions scene;
    // A level below 1, such as 0 or -5, is passed on as -1.
    scene.level = o.level >= 1 ? o.level : -1;
    scene.debugDisplays = o.debugDisplays;
    scene.surfaceWorker = o.surfaceWorker;
    if (!o.layoutFile.empty()) {
      scene.layoutText = LevelFiles::Read(o.layoutFile);
      // A failed read is not fatal: registration goes on without layout text.
      if (!scene.layoutText) tw::Log::Error("Playing the shipped levels instead of " + o.layoutFile);
    }
    RegisterGameScene(engine, scene);
    RegisterTracksScene(engine, o.exportFile);
    RegisterPaintScene(engine);
  };
  return tw::RunApp(argc, argv, game);
}
