#pragma once
#include <memory>

#include "platform/services/AdNetwork.h"
#include "platform/services/AttributionService.h"
#include "platform/services/EventAnalytics.h"
#include "platform/services/ProgressionAnalytics.h"
#include "platform/services/ServiceSettings.h"

namespace tw {

class TestAdNetwork;
class TestEventAnalytics;
class TestProgressionAnalytics;
class TestAttribution;

/// The services the game talks to. Each is the desktop version unless a test installed
/// another; desktop versions are made at first use, with the settings and the data folder
/// of that moment. They are not torn down when the process ends (the game hands over its
/// buffered analytics at quit). Main thread only.
class Services {
 public:
  /// The ad network, called every frame by the current engine.
  static AdNetwork& Ads();
  /// The named-event analytics service; nullptr when the game has no client.
  static EventAnalytics* Analytics();
  static ProgressionAnalytics& Progression();
  static AttributionService& Attribution();
  /// Keys, ids and desktop ad behaviour (loaded from the data folder at first use).
  static const ServiceSettings& Settings();
  static void SetSettings(const ServiceSettings& settings);

  static void InstallAds(std::unique_ptr<AdNetwork> ads);
  /// nullptr leaves the game without a named-event client.
  static void InstallAnalytics(std::unique_ptr<EventAnalytics> analytics);
  static void InstallProgression(std::unique_ptr<ProgressionAnalytics> progression);
  static void InstallAttribution(std::unique_ptr<AttributionService> attribution);

  /// The test doubles, installed all at once.
  struct TestDoubles {
    TestAdNetwork& ads;
    TestEventAnalytics& analytics;
    TestProgressionAnalytics& progression;
    TestAttribution& attribution;
  };
  static TestDoubles InstallTestDoubles();

  /// Drops every service and the settings; the desktop versions are made again at next use.
  static void Reset();
};

}  // namespace tw
