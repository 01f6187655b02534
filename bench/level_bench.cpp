// Building the longest shipped level: layout, colours, environment panels, the merged road
// with its collider and the dig brush, headless. Target: under 10 ms.
//   cmake --build build --target benchmarks && ./build/bench/benchmarks --benchmark_filter=BuildLevel
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/GameManager.h"
#include "core/TextOps.h"
#include "game/GameScene.h"
#include "game/LevelFiles.h"
#include "platform/app/Engine.h"
#include "platform/app/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "tracks/Trevalon_Object.h"

namespace {

/// The shipped level with the most segments.
int LongestLevel() {
  auto text = LevelFiles::Read(LevelFiles::LayoutPath());
  if (!text) return 1;
  const auto entries = TextOps::Split(*text, '#');
  int best = 1;
  size_t most = 0;
  for (size_t e = 1; e < entries.size(); e += 2) {
    const size_t segments = TextOps::Split(entries[e], '/').size();
    if (segments > most) {
      most = segments;
      best = static_cast<int>(e / 2 + 1);
    }
  }
  return best;
}

void BM_BuildLevel(benchmark::State& state) {
  tw::Log::SetEchoToStderr(false);
  const auto dir = std::filesystem::temp_directory_path() / "tw_level_bench";
  tw::PlayerPrefs::UseFolder(dir.string());
  tw::Services::InstallTestDoubles();
  {
    tw::Engine engine;
    GameSceneOptions options;
    options.level = LongestLevel();
    BuildGameScene(options);
    engine.Frame(1.0 / 30);  // the first level reset
    GameManager& gm = *GameManager::instance;
    for (auto _ : state) {
      state.PauseTiming();
      tw::DestroyImmediate(gm.BG_Parent.get());
      gm.BG_Parent = nullptr;
      gm.roadPieces.clear();
      gm.envPanels.clear();
      gm.pieceCounter = -3;
      gm.finDist = gm.finRoadDist = -1;
      gm.CancelInvoke();
      state.ResumeTiming();
      gm.BuildLevel();
    }
    state.counters["segments"] = static_cast<double>(gm.PanelCount);
    state.counters["road_vertices"] = static_cast<double>(gm.rTrevalon->tvl_trackParamsCPUbased->storedVertices.size());
  }
  tw::Services::Reset();
  tw::PlayerPrefs::Close();
  tw::PlayerPrefs::UseFolder("");
  std::filesystem::remove_all(dir);
  tw::Log::SetEchoToStderr(true);
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

}  // namespace
