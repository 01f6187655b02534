#pragma once

namespace tw {

struct FrameClockSettings {
  /// Length of one fixed step in game seconds (project setting).
  double fixedStep = 0.02;
  /// Longest frame the clock accepts; longer gaps (a stall, a debugger) are cut to this.
  double maxDeltaTime = 1.0 / 3.0;
};

struct FrameTick {
  double unscaledDelta = 0;  ///< wall time of the frame after clamping
  double delta = 0;          ///< game time of the frame (scaled)
  int fixedSteps = 0;        ///< fixed steps to run before the frame's callbacks
};

/// Turns wall time into frame time and a number of fixed steps; the leftover carries over.
class FrameClock {
 public:
  explicit FrameClock(FrameClockSettings s = {}) : settings_(s) {}
  FrameTick Advance(double wallDelta, double timeScale);
  double Leftover() const { return accumulator_; }
  double FixedStep() const { return settings_.fixedStep; }
  void SetFixedStep(double step);
  double MaxDeltaTime() const { return settings_.maxDeltaTime; }

 private:
  FrameClockSettings settings_;
  double accumulator_ = 0;
};

}  // namespace tw
