/*
 * Turns level starts, completions, failures and continues into progression events tagged with the
 * application version. Awake starts the service and then sets the static instance, which the Track
 * methods test before sending. Starts and completions are keyed by a padded level number, failures
 * and continues by a progress and distance text followed by the obstacle.
 */
#include "ads/AnalyticsTracker.h"

#include "platform/base/Application.h"
#include "platform/math/NumberText.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"

tw::Handle<AnalyticsTracker> AnalyticsTracker::trackerInstance;

void AnalyticsTracker::Awake() {
  // A later copy leaves before the service is reached, so it cannot initialise it a second time.
  if (trackerInstance && trackerInstance.get() != this) {
    tw::Destroy(gameObject());
    return;
  }
  tw::Services::Progression().Initialize();
  trackerInstance = this;
  gameObject()->DontDestroyOnLoad();
}

std::string AnalyticsTracker::PadLevelNumber(int n) {
  const std::string digits = tw::IntToText(n);
  // Pads to five digits, so that names sorted as text keep level order: 7 gives "00007", 123 gives
  // "00123", and 12345 stays as it is.
  if (n <= 9) return "0000" + digits;
  if (n <= 99) return "000" + digits;
  if (n <= 999) return "00" + digits;
  if (n <= 9999) return "0" + digits;
  return digits;
}

void AnalyticsTracker::TrackLevelStart(int level, const std::string&) {
  if (!trackerInstance) return;
  tw::Services::Progression().AddProgressionEvent(tw::ProgressionStatus::Start, tw::Application::Version(),
                                                  PadLevelNumber(level));
}

void AnalyticsTracker::TrackLevelCompleted(int level, const std::string&) {
  if (!trackerInstance) return;
  tw::Services::Progression().AddProgressionEvent(tw::ProgressionStatus::Complete, tw::Application::Version(),
                                                  PadLevelNumber(level), "", 1);
}

void AnalyticsTracker::TrackLevelFailed(int, const std::string&, float progress, int distance,
                                        const std::string& obstacle) {
  // Progress is scaled to percent: 0.25 is reported as 25. The level number is not sent.
  if (!trackerInstance) return;
  tw::Services::Progression().AddProgressionEvent(
      tw::ProgressionStatus::Fail, tw::Application::Version(),
      "Progress_" + tw::FloatToText(progress * 100.0f) + " " + "Distance_" + tw::IntToText(distance),
      "HitObstacle_" + obstacle);
}

void AnalyticsTracker::TrackLevelContinue(int, const std::string&, float progress, int distance,
                                          const std::string& obstacle) {
  if (!trackerInstance) return;
  // The prefix and the Undefined status set a continue apart from a failure with the same numbers.
  tw::Services::Progression().AddProgressionEvent(tw::ProgressionStatus::Undefined, tw::Application::Version(),
                                                  "Continue From Ad" + std::string("Progress_") +
                                                      tw::FloatToText(progress * 100.0f) + "Distance_" +
                                                      tw::IntToText(distance),
                                                  "HitObstacle_" + obstacle);
}
