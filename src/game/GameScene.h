#pragma once
#include <optional>
#include <string>

/// What the command line changes in the shipped scene.
struct GameSceneOptions {
  /// Level to play; below 0 the saved level is played.
  int level = -1;
  /// Layout text to play instead of the shipped one (a level designer's file).
  std::optional<std::string> layoutText;
  /// The level's dig surface takes its tracks on a worker thread.
  bool surfaceWorker = false;
  /// Show the debug displays: the frame time and the graphics and system labels.
  bool debugDisplays = false;
};

/// Registers nothing: builds the shipped game's scene into the current engine (called by the
/// scene's registration on every load).
void BuildGameScene(const GameSceneOptions& options);

namespace tw {
class Engine;
}

/// Registers the scene "Game" with the engine. `options.level` holds for the first load only:
/// later loads (the next level after a win, a restart) play the saved level.
void RegisterGameScene(tw::Engine& engine, GameSceneOptions options);

/// The fixed physics step of the shipped game, seconds (a project setting): two steps in every
/// frame at 30 frames per second. The run's speeds are per step.
constexpr float kGameFixedStep = 1.0f / 60;
