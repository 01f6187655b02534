#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

/// Reports level progression to the progression analytics service. The first tracker starts
/// the service and survives scene loads; the four operations are silent while none exists.
class AnalyticsTracker final : public tw::Component {
  TW_COMPONENT(AnalyticsTracker)

 public:
  static tw::Handle<AnalyticsTracker> trackerInstance;

  void Awake() override;

  static void TrackLevelStart(int level, const std::string& levelTag);
  static void TrackLevelCompleted(int level, const std::string& levelTag);
  static void TrackLevelFailed(int level, const std::string& levelTag, float progress, int distance,
                               const std::string& obstacle);
  static void TrackLevelContinue(int level, const std::string& levelTag, float progress, int distance,
                                 const std::string& obstacle);

 private:
  static std::string PadLevelNumber(int n);
};
