/*
 * Holds the settings and the four services in one registry that is filled on demand. A getter
 * builds the desktop version only when its slot is empty, so an installed service is found in
 * place and no desktop one is made. The first Ads call also pulls in Settings, which may load them
 * there and then.
 */
#include "platform/services/Services.h"

#include <optional>

#include "platform/base/Application.h"
#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/DesktopAdPresenter.h"
#include "platform/services/DesktopAttribution.h"
#include "platform/services/DesktopEventAnalytics.h"
#include "platform/services/DesktopProgressionAnalytics.h"
#include "platform/services/TestAdNetwork.h"
#include "platform/services/TestAttribution.h"
#include "platform/services/TestEventAnalytics.h"
#include "platform/services/TestProgressionAnalytics.h"

namespace tw {

namespace {

struct Registry {
  std::optional<ServiceSettings> settings;
  std::unique_ptr<AdNetwork> ads;
  std::unique_ptr<EventAnalytics> analytics;
  bool analyticsInstalled = false;  // an installed none stays none
  std::unique_ptr<ProgressionAnalytics> progression;
  std::unique_ptr<AttributionService> attribution;
};

// Never destroyed: the services outlive every other static they use (the 2D layer, the log)
// whatever order the program ends in.
Registry& R() {
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

const ServiceSettings& Services::Settings() {
  Registry& r = R();
  // Loaded once and then kept, so later edits to the file or environment go unseen until Reset.
  // Settings given to SetSettings beforehand prevent the load altogether.
  if (!r.settings) r.settings = ServiceSettings::Load(Application::DataPath());
  return *r.settings;
}

// An ad network that already exists is not rebuilt, so call this before the first Ads.
void Services::SetSettings(const ServiceSettings& settings) { R().settings = settings; }

AdNetwork& Services::Ads() {
  Registry& r = R();
  if (!r.ads) {
    auto ads = std::make_unique<DesktopAdNetwork>(Settings().desktopAds);
    ads->SetPresenter(CreateDesktopAdPresenter());
    r.ads = std::move(ads);
  }
  // Runs on each access, not just at creation, so a network made under one engine follows to the
  // one current now.
  r.ads->AttachToCurrentEngine();
  return *r.ads;
}

EventAnalytics* Services::Analytics() {
  Registry& r = R();
  // A null pointer alone is ambiguous: after InstallAnalytics(nullptr) the flag is true and the
  // caller gets nullptr, while in a fresh registry it is false and the desktop client is made.
  if (!r.analytics && !r.analyticsInstalled) {
    r.analytics = std::make_unique<DesktopEventAnalytics>(Application::DataPath());
    r.analyticsInstalled = true;
  }
  return r.analytics.get();
}

ProgressionAnalytics& Services::Progression() {
  Registry& r = R();
  if (!r.progression) r.progression = std::make_unique<DesktopProgressionAnalytics>(Application::DataPath());
  return *r.progression;
}

AttributionService& Services::Attribution() {
  Registry& r = R();
  if (!r.attribution) r.attribution = std::make_unique<DesktopAttribution>(Application::DataPath());
  return *r.attribution;
}

// Passing nullptr empties the slot, so the next Ads call makes the desktop network, unlike
// InstallAnalytics, where none stays none.
void Services::InstallAds(std::unique_ptr<AdNetwork> ads) {
  Registry& r = R();
  r.ads = std::move(ads);  // the old network leaves the engine as it goes
  if (r.ads) r.ads->AttachToCurrentEngine();
}

void Services::InstallAnalytics(std::unique_ptr<EventAnalytics> analytics) {
  R().analytics = std::move(analytics);
  R().analyticsInstalled = true;
}

void Services::InstallProgression(std::unique_ptr<ProgressionAnalytics> progression) {
  R().progression = std::move(progression);
}

void Services::InstallAttribution(std::unique_ptr<AttributionService> attribution) {
  R().attribution = std::move(attribution);
}

Services::TestDoubles Services::InstallTestDoubles() {
  auto ads = std::make_unique<TestAdNetwork>();
  auto analytics = std::make_unique<TestEventAnalytics>();
  auto progression = std::make_unique<TestProgressionAnalytics>();
  auto attribution = std::make_unique<TestAttribution>();
  // The references must be taken before the moves empty these pointers. Moving hands over
  // ownership without relocating the objects, so they stay valid until a slot is replaced or
  // Reset.
  TestDoubles out{*ads, *analytics, *progression, *attribution};
  InstallAds(std::move(ads));
  InstallAnalytics(std::move(analytics));
  InstallProgression(std::move(progression));
  InstallAttribution(std::move(attribution));
  return out;
}

void Services::Reset() {
  Registry& r = R();
  r.ads.reset();
  r.analytics.reset();
  // Without this, Analytics would keep returning nullptr after a Reset instead of making the
  // desktop client again.
  r.analyticsInstalled = false;
  r.progression.reset();
  r.attribution.reset();
  r.settings.reset();
}

}  // namespace tw
