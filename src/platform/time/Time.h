#pragma once
#include <cstdint>

namespace tw {

/// The engine's clock as the game reads it. Game time stops while the time scale is 0;
/// unscaled time and frames go on.
struct TimeState {
  double gameTime = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  double realtime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  /// A time that is due within this many seconds of now counts as reached. Delays are floats
  /// (0.1f is a little over 0.1): without it a 0.1 s delay waits a fourth 1/30 s frame.
  static constexpr double DueSlack = 1e-5;

  /// Seconds of game time of this frame; the fixed step length inside a fixed step.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  /// Changes the project's fixed step length.
  static void SetFixedDeltaTime(float step);
  static float TimeScale();
  static void SetTimeScale(float s);
  /// Game seconds since start (frozen while the time scale is 0).
  static double GameTime();
  static double UnscaledTime();
  static double FixedTime();
  /// Wall seconds since start (virtual in headless runs).
  static double RealtimeSinceStartup();
  static int64_t FrameCount();
  static bool InFixedStep();
};

}  // namespace tw
