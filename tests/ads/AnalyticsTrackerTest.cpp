// The level progression reports: the padded level number, the fail and continue texts, the
// score of a completion, and silence without a tracker.
#include "ads/AnalyticsTracker.h"

#include <gtest/gtest.h>

#include "platform/base/Application.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "platform/services/TestProgressionAnalytics.h"

namespace {

using tw::ProgressionEvent;
using tw::ProgressionStatus;

// The destructor body runs before the members are destroyed, so the services are reset while the
// engine and the doubles still exist.
class AnalyticsTrackerTest : public ::testing::Test {
 protected:
  ~AnalyticsTrackerTest() override { tw::Services::Reset(); }
  void Track() { tw::GameObject::Create("AnalyticsTracker")->AddComponent<AnalyticsTracker>(); }
  const std::vector<ProgressionEvent>& Events() const { return d.progression.Events(); }

  tw::Engine engine;
  // Installed with the fixture, before a test can call Track(): the tracker initializes
  // progression while it is being added, as the first test sees without running a frame.
  tw::Services::TestDoubles d = tw::Services::InstallTestDoubles();
  const std::string version = tw::Application::Version();
};

TEST_F(AnalyticsTrackerTest, StartsAndCompletionsCarryTheLevelPaddedToFiveDigits) {
  Track();
  EXPECT_EQ(d.progression.InitializeCalls(), 1);
  struct Case {
    int level;
    const char* text;
  };
  // Shorter numbers are filled with zeros and 12345 stays as it is. -3 gets the same four zeros as
  // 7, placed before its sign, which makes six characters.
  for (const Case c : {Case{7, "00007"}, Case{12, "00012"}, Case{123, "00123"}, Case{1234, "01234"},
                       Case{12345, "12345"}, Case{0, "00000"}, Case{-3, "0000-3"}}) {
    AnalyticsTracker::TrackLevelStart(c.level, "tag");
    // A start carries no score, and the "tag" argument appears nowhere in the event.
    EXPECT_EQ(Events().back(), (ProgressionEvent{ProgressionStatus::Start, {version, c.text}, std::nullopt}));
  }
  AnalyticsTracker::TrackLevelCompleted(7, "");
  EXPECT_EQ(Events().back(), (ProgressionEvent{ProgressionStatus::Complete, {version, "00007"}, 1}));
}

TEST_F(AnalyticsTrackerTest, FailsAndContinuesCarryProgressDistanceAndObstacle) {
  Track();
  AnalyticsTracker::TrackLevelFailed(3, "", 0.455f, 120, "Cube");
  // The fraction 0.455 is reported as a percentage with one decimal, 45.5. The level number 3 is
  // not among the texts.
  EXPECT_EQ(Events().back(),
            (ProgressionEvent{
                ProgressionStatus::Fail, {version, "Progress_45.5 Distance_120", "HitObstacle_Cube"}, std::nullopt}));
  AnalyticsTracker::TrackLevelContinue(3, "", 0.455f, 120, "Cube");
  EXPECT_EQ(Events().back(),
            (ProgressionEvent{ProgressionStatus::Undefined,
                              {version, "Continue From AdProgress_45.5Distance_120", "HitObstacle_Cube"},
                              std::nullopt}));
  // With no obstacle name the third text is still sent, as the bare prefix.
  AnalyticsTracker::TrackLevelFailed(3, "", 0, 0, "");
  EXPECT_EQ(Events().back().texts.back(), "HitObstacle_");
}

TEST_F(AnalyticsTrackerTest, ACopyFromAReloadedSceneStartsNothingAndWithoutATrackerAllIsSilent) {
  // This has to come before Track(), while no tracker exists to pass the event on.
  AnalyticsTracker::TrackLevelStart(1, "");
  EXPECT_TRUE(Events().empty());
  Track();
  auto* copy = tw::GameObject::Create("AnalyticsTracker")->AddComponent<AnalyticsTracker>();
  // The handle is taken while the copy is alive; after the frame the raw pointer may dangle,
  // whereas the handle tests false.
  tw::Handle<tw::GameObject> copyObj = copy->gameObject();
  engine.Frame(1.0 / 30);
  EXPECT_FALSE(copyObj);
  EXPECT_EQ(d.progression.InitializeCalls(), 1);
}

}  // namespace
