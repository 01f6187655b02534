#include "platform/app/App.h"
#include "platform/app/Engine.h"

int main(int argc, char** argv) {
  tw::GameDefinition game;
  game.firstScene = "Game";
  game.setup = [](tw::Engine& engine, const tw::AppOptions&) {
    engine.RegisterScene("Game", [] {});
  };
  return tw::RunApp(argc, argv, game);
}
