#include "game/GameScene.h"

#include "ads/AdsConfigProvider.h"
#include "ads/AdsDisplay.h"
#include "ads/AnalyticsTracker.h"
#include "core/GameManager.h"
#include "game/GameAssets.h"
#include "game/LevelFiles.h"
#include "game/SceneParts.h"
#include "game/TracksWhileRunning.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "tracks/Trevalon_Object.h"

void BuildGameScene(const GameSceneOptions& options) {
  tw::LayerMask::SetLayerName(scene::kObstaclesLayer, "Obstacles");
  tw::LayerMask::SetLayerName(scene::kGroundLayer, "Ground");

  // The ad manager and the progression tracker live on from the first load; the copies that
  // later loads bring remove themselves.
  const bool firstLoad = !Ads::AdsDisplay::instance;
  const tw::ServiceSettings& services = tw::Services::Settings();
  auto* ads = tw::GameObject::Create("AdsDisplay")->AddComponent<Ads::AdsDisplay>();
  if (firstLoad) {
    ads->devKey = services.attributionDevKey;
    ads->appId = services.attributionAppId;
    ads->sdkKey = services.adSdkKey;
    ads->bannerAdUnit = services.bannerAdUnit;
    ads->interAdUnit = services.interstitialAdUnit;
    ads->rewardedAdUnit = services.rewardedAdUnit;
    ads->connectionProbeUrl = services.connectionProbeUrl;
    // The remote advertisement configuration is fetched once per process; the game logs it.
    tw::GameObject* configObj = tw::GameObject::Create("AdsConfig");
    configObj->DontDestroyOnLoad();
    auto* config = configObj->AddComponent<Ads::AdsConfigProvider>();
    config->configUrl = services.adConfigUrl;
    config->OnConfigReceived.Subscribe(
        [](const Ads::AdConfig& c) { tw::Log::Info("Ad config received: " + Ads::AdsConfigProvider::Describe(c)); });
    config->LoadConfig();
  }
  tw::GameObject::Create("AnalyticsTracker")->AddComponent<AnalyticsTracker>();

  // Templates sit under an inactive holder: they never run, their copies do.
  tw::GameObject* holder = tw::GameObject::Create("Templates");
  holder->SetActive(false);

  // The controller is set up before it is switched on, so its creation sees the scene.
  tw::GameObject* controller = tw::GameObject::Create("GameManager");
  controller->SetActive(false);
  auto* gm = controller->AddComponent<GameManager>();

  scene::BuildLevelTemplates(*gm, holder);
  scene::BuildPlayer(*gm);
  // The characters' emitters press their tracks into the level's dig surface while a run goes
  // (on the surface's worker if asked).
  if (tw::GameObject* pivot = gm->PlayerPivot.get()) pivot->AddComponent<TracksWhileRunning>();
  if (Trevalon_Object* surface = gm->rTrevalon.get())
    if (surface->tvl_trackParamsCPUbased)
      surface->tvl_trackParamsCPUbased->tvl_MultithreadingSupported = options.surfaceWorker;
  scene::TuneMotion(*gm);
  scene::BuildInterface(*gm, holder);
  if (options.debugDisplays) scene::BuildDebugDisplays(*gm);

  // The camera's easing (the jump curves are part of the run's pace, set with the motion).
  gm->aCamCurve = tw::AnimationCurve::EaseInOut(0, 0, 1, 1);
  gm->GroundSplatColorMat = GameAssets::Get().digSurface;

  gm->ObstLayers = tw::LayerMask::GetMask("Obstacles");
  gm->CollisionLayers = tw::LayerMask::GetMask("Default", "Ground");
  gm->ForceLevel = options.level;
  gm->SpawnTxt = options.layoutText ? options.layoutText : LevelFiles::Read(LevelFiles::LayoutPath());
  if (!options.layoutText) gm->AfterSequenceTxt = LevelFiles::Read(LevelFiles::AfterSequencePath());

  controller->SetActive(true);
}

void RegisterGameScene(tw::Engine& engine, GameSceneOptions options) {
  engine.RegisterScene("Game", [options]() mutable {
    BuildGameScene(options);
    options.level = -1;
  });
}
