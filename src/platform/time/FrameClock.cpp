#include "platform/time/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace tw {

FrameTick FrameClock::Advance(double wallDelta, double timeScale) {
  FrameTick t;
  if (std::isnan(wallDelta)) wallDelta = 0;  // a broken clock reading is no time at all
  if (std::isnan(timeScale)) timeScale = 0;
  t.unscaledDelta = std::clamp(wallDelta, 0.0, settings_.maxDeltaTime);
  t.delta = t.unscaledDelta * std::max(0.0, timeScale);
  accumulator_ += t.delta;
  // A little slack so that 0.1 / 0.02 counts as 5 steps despite rounding, also when the step
  // came from a float (0.05f is a little over 0.05).
  double steps = std::floor(accumulator_ / settings_.fixedStep + 1e-5);
  t.fixedSteps = static_cast<int>(steps);
  accumulator_ = std::max(0.0, accumulator_ - steps * settings_.fixedStep);
  return t;
}

void FrameClock::SetFixedStep(double step) {
  if (step > 1e-6) settings_.fixedStep = step;
}

}  // namespace tw
