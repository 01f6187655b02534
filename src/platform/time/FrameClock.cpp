#include "platform/time/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace tw {

FrameTick FrameClock::Advance(double wallDelta, double timeScale) {
  FrameTick t;
  t.unscaledDelta = std::clamp(wallDelta, 0.0, settings_.maxDeltaTime);
  t.delta = t.unscaledDelta * std::max(0.0, timeScale);
  accumulator_ += t.delta;
  // A little slack so that 0.1 / 0.02 counts as 5 steps despite rounding.
  double steps = std::floor((accumulator_ + 1e-9) / settings_.fixedStep);
  t.fixedSteps = static_cast<int>(steps);
  accumulator_ = std::max(0.0, accumulator_ - steps * settings_.fixedStep);
  return t;
}

void FrameClock::SetFixedStep(double step) {
  if (step > 1e-6) settings_.fixedStep = step;
}

}  // namespace tw
