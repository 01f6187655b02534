#include <gtest/gtest.h>

#include "platform/Recorder.h"
#include "platform/engine/Engine.h"

namespace tw {
namespace {

using test::Events;
using test::TakeEvents;
using Lines = std::vector<std::string>;

/// Records the frame callbacks with the time values they see.
class Clocked : public Component {
  TW_COMPONENT(Clocked)

 public:
  int fixed = 0, updates = 0;
  int stopAtFixed = -1;  // sets the time scale to 0 in this FixedUpdate
  float lastFixedDelta = 0, lastDelta = -1;
  bool fixedFlagSeen = false, updateFlagSeen = true;
  void FixedUpdate() override {
    ++fixed;
    lastFixedDelta = Time::DeltaTime();
    fixedFlagSeen = Time::InFixedStep();
    Events().push_back("F");
    if (fixed == stopAtFixed) Time::SetTimeScale(0);
  }
  void Update() override {
    ++updates;
    lastDelta = Time::DeltaTime();
    updateFlagSeen = Time::InFixedStep();
    Events().push_back("U");
  }
};

struct FixedStepTest : testing::Test {
  Engine engine;
  Clocked* c = nullptr;
  FixedStepTest() {
    c = GameObject::Create("clock")->AddComponent<Clocked>();
    TakeEvents();
  }
};

TEST_F(FixedStepTest, FixedStepsComeBeforeUpdate) {
  engine.Frame(0.1);  // a long frame: five steps, then the one Update
  EXPECT_EQ(TakeEvents(), (Lines{"F", "F", "F", "F", "F", "U"}));
  EXPECT_FLOAT_EQ(c->lastFixedDelta, 0.02f);
  EXPECT_TRUE(c->fixedFlagSeen);
  EXPECT_FALSE(c->updateFlagSeen);
  EXPECT_FLOAT_EQ(c->lastDelta, 0.1f);
  engine.Frame(0.01);  // too short for a step
  EXPECT_EQ(TakeEvents(), (Lines{"U"}));
  engine.Frame(0.01);
  EXPECT_EQ(TakeEvents(), (Lines{"F", "U"}));
  EXPECT_EQ(Time::FrameCount(), 3);
}

TEST_F(FixedStepTest, FiftyStepsASecondAtThirtyFrames) {
  for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 30);
  EXPECT_EQ(c->fixed, 50);
  EXPECT_EQ(c->updates, 30);
  EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
  EXPECT_NEAR(Time::FixedTime(), 1.0, 1e-5);
}

TEST_F(FixedStepTest, LongGapsAreClamped) {
  engine.Frame(10.0);
  EXPECT_EQ(c->fixed, 16);  // a third of a second at most
  EXPECT_NEAR(Time::GameTime(), 1.0 / 3.0, 1e-9);
  EXPECT_NEAR(Time::UnscaledTime(), 1.0 / 3.0, 1e-9);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 10.0, 1e-9);
}

TEST_F(FixedStepTest, TimeScaleZeroStopsFixedStepsButNotFrames) {
  Time::SetTimeScale(0);
  for (int i = 0; i < 10; ++i) engine.Frame(0.1);
  EXPECT_EQ(c->fixed, 0);
  EXPECT_EQ(c->updates, 10);
  EXPECT_EQ(c->lastDelta, 0.0f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
  EXPECT_EQ(Time::GameTime(), 0.0);
  EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-9);
  EXPECT_EQ(Time::FrameCount(), 10);
  Time::SetTimeScale(1);
  engine.Frame(0.1);
  EXPECT_EQ(c->fixed, 5);

  // Half speed: game time and steps at half the rate.
  Time::SetTimeScale(0.5f);
  engine.Frame(0.08);
  EXPECT_EQ(c->fixed, 7);
  EXPECT_FLOAT_EQ(c->lastDelta, 0.04f);
  Time::SetTimeScale(-3);  // below 0 counts as 0
  EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(FixedStepTest, TimeScaleZeroSetInAFixedStepEndsTheFramesSteps) {
  c->stopAtFixed = 2;
  engine.Frame(0.1);  // five steps were due; the second one stops time
  EXPECT_EQ(TakeEvents(), (Lines{"F", "F", "U"}));
  engine.Frame(0.1);
  EXPECT_EQ(TakeEvents(), (Lines{"U"}));
  Time::SetTimeScale(1);
  engine.Frame(0.04);
  EXPECT_EQ(TakeEvents(), (Lines{"F", "F", "U"}));
}

TEST_F(FixedStepTest, TheStepLengthIsAProjectSetting) {
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
  Time::SetFixedDeltaTime(0.05f);
  engine.Frame(0.1);
  EXPECT_EQ(c->fixed, 2);
  EXPECT_FLOAT_EQ(c->lastFixedDelta, 0.05f);
  Time::SetFixedDeltaTime(0);  // not a step: ignored
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.05f);

  Engine other(EngineSettings{{0.01, 0.5}});
  auto* d = GameObject::Create("d")->AddComponent<Clocked>();
  other.Frame(1.0);
  EXPECT_EQ(d->fixed, 50);  // 0.5 s at most, 0.01 s steps
}

}  // namespace
}  // namespace tw
