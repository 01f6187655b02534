/*
 * Feeds wall times and time scales to a FrameClock with no engine around it and checks the frame
 * times and fixed-step counts that come back. The table test gives each row a fresh clock, so its
 * rows are independent. Where one clock takes several Advance calls their order matters, since
 * time too short for a step stays in the clock and counts towards the next call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/time/FrameClock.h"

namespace tw {
namespace {

TEST(FrameClock, TurnsWallTimeIntoFrameTimeAndFixedSteps) {
  // For the clamped rows, 1/3 s holds 16 steps of 0.02 s, which is 0.32 s, and about 0.0133 s is
  // left over.
  struct Case {
    const char* what;
    double wall, scale;
    double wantUnscaled, wantDelta;
    int wantSteps;
    double wantLeftover;
  };
  // Each case starts from a fresh clock with 0.02 s steps and a 1/3 s limit.
  const Case cases[] = {
      {"one step", 0.02, 1, 0.02, 0.02, 1, 0},
      {"leftover kept", 0.03, 1, 0.03, 0.03, 1, 0.01},
      {"short frame", 0.01, 1, 0.01, 0.01, 0, 0.01},
      {"several steps after a long frame", 0.1, 1, 0.1, 0.1, 5, 0},
      {"long gap clamped", 5.0, 1, 1.0 / 3.0, 1.0 / 3.0, 16, 1.0 / 3.0 - 0.32},
      {"frozen", 0.05, 0, 0.05, 0, 0, 0},
      {"double speed", 0.05, 2, 0.05, 0.1, 5, 0},
      {"half speed", 0.08, 0.5, 0.08, 0.04, 2, 0},
      {"negative scale acts as 0", 0.05, -1, 0.05, 0, 0, 0},
      {"time going back", -1.0, 1, 0, 0, 0, 0},
      {"no time", 0.0, 1, 0, 0, 0, 0},
      {"not a number", std::nan(""), 1, 0, 0, 0, 0},
      {"infinite", std::numeric_limits<double>::infinity(), 1, 1.0 / 3.0, 1.0 / 3.0, 16, 1.0 / 3.0 - 0.32},
  };
  for (const auto& c : cases) {
    FrameClock clock;
    FrameTick t = clock.Advance(c.wall, c.scale);
    EXPECT_NEAR(t.unscaledDelta, c.wantUnscaled, 1e-12) << c.what;
    EXPECT_NEAR(t.delta, c.wantDelta, 1e-12) << c.what;
    EXPECT_EQ(t.fixedSteps, c.wantSteps) << c.what;
    EXPECT_NEAR(clock.Leftover(), c.wantLeftover, 1e-9) << c.what;
  }
}

TEST(FrameClock, CarriesTheLeftoverFromFrameToFrame) {
  FrameClock clock;
  int steps[6];
  // At 0.0333 s a frame the first gives 1 step and leaves 0.0133; 0.0467 then gives 2 and leaves
  // 0.0067; 0.04 gives 2 and leaves nothing.
  for (int& s : steps) s = clock.Advance(1.0 / 30, 1).fixedSteps;
  EXPECT_EQ(steps[0] + steps[1] + steps[2], 5);  // 0.1 s
  EXPECT_EQ(steps[3] + steps[4] + steps[5], 5);
  EXPECT_EQ(steps[0], 1);
  EXPECT_EQ(steps[1], 2);

  int total = 0;
  FrameClock sixty;
  for (int i = 0; i < 600; ++i) total += sixty.Advance(1.0 / 60, 1).fixedSteps;
  EXPECT_EQ(total, 500);  // 10 s at 50 steps a second, no drift

  // A frozen frame keeps the leftover for later.
  FrameClock c2;
  c2.Advance(0.03, 1);
  EXPECT_EQ(c2.Advance(0.5, 0).fixedSteps, 0);
  EXPECT_NEAR(c2.Leftover(), 0.01, 1e-12);
  EXPECT_EQ(c2.Advance(0.01, 1).fixedSteps, 1);
}

TEST(FrameClock, SettingsAndStepLength) {
  FrameClock clock({0.05, 0.25});
  EXPECT_EQ(clock.FixedStep(), 0.05);
  EXPECT_EQ(clock.MaxDeltaTime(), 0.25);
  EXPECT_EQ(clock.Advance(1.0, 1).fixedSteps, 5);  // 0.25 s at most
  clock.SetFixedStep(0.0);                         // not a step: ignored
  clock.SetFixedStep(-1.0);
  EXPECT_EQ(clock.FixedStep(), 0.05);
  // The five 0.05 s steps used up the whole 0.25 s, so no leftover adds to the ten steps expected
  // next.
  clock.SetFixedStep(0.01);
  EXPECT_EQ(clock.Advance(0.1, 1).fixedSteps, 10);
  EXPECT_EQ(FrameClock().FixedStep(), 0.02);  // the project's default
}

}  // namespace
}  // namespace tw
