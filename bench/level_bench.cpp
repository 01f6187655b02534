// Building a level and starting it, and playing it, headless and without drawing. What each
// benchmark measures, its target and how figures are taken: bench/README.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "BenchGameData.h"
#include "core/GameManager.h"
#include "core/TextOps.h"
#include "game/GameScene.h"
#include "game/LevelFiles.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"
#include "tracks/Trevalon_Object.h"

namespace {

std::vector<std::string> ShippedEntries() {
  tw::Application::SetAssetPath(TW_ASSET_DIR);  // the benchmarks are registered before main
  auto text = LevelFiles::Read(LevelFiles::LayoutPath());
  return text ? TextOps::Split(*text, '#') : std::vector<std::string>{};
}

int ShippedLevelCount() { return static_cast<int>(ShippedEntries().size() / 2); }

/// The shipped level with the most segments.
int LongestLevel() {
  const auto entries = ShippedEntries();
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

/// A one-level layout: the longest level's road before its finish `times` times, then the finish.
std::string ScaledLayout(int times) {
  const auto entries = ShippedEntries();
  const size_t e = static_cast<size_t>(2 * LongestLevel() - 1);
  if (e >= entries.size()) return {};
  auto segments = TextOps::Split(entries[e], '/');
  while (!segments.empty() && segments.back().find_first_not_of(" \t\r\n") == std::string::npos) segments.pop_back();
  if (segments.empty()) return {};
  std::string body;
  for (int k = 0; k < times; ++k)
    for (size_t s = 0; s + 1 < segments.size(); ++s) body += segments[s] + "/";
  body += segments.back();
  return "Scaled\n#" + body + "\n";
}

/// A headless game scene ("Game", registered as the game registers it) with its first level
/// reset done, on a 540 x 960 screen; torn down with its data folder. With `withInterface` the
/// interface system runs as in the game (the event system and the layout every frame).
struct GameRig {
  BenchGameData data;
  std::optional<tw::Engine> engine;
  tw::InputSystem input;
  std::optional<tw::UISystem> ui;

  explicit GameRig(int level, std::optional<std::string> layout = {}, bool withInterface = false) {
    tw::Random::InitState(0);  // as a headless run seeds them: every run of a level alike
    engine.emplace();
    tw::Input::Reset();
    tw::Screen::SetSize(540, 960);
    engine->AddSystem(&input);
    if (withInterface) {
      ui.emplace();
      engine->AddSystem(&*ui);  // after input, as in the game
    }
    tw::Time::SetFixedDeltaTime(kGameFixedStep);
    GameSceneOptions options;
    options.level = level;
    options.layoutText = std::move(layout);
    RegisterGameScene(*engine, options);
    engine->LoadSceneNow("Game");
    engine->Frame(1.0 / 30);  // the first level reset
    engine->Frame(1.0 / 30);
  }
  ~GameRig() {
    engine.reset();
    tw::Input::Reset();
  }
  GameManager& gm() const { return *GameManager::instance; }
  /// A touch at the middle of the screen goes down or up.
  void Touch(bool down) {
    tw::InputEvent e;
    e.kind = down ? tw::InputEvent::Kind::TouchDown : tw::InputEvent::Kind::TouchUp;
    e.position = {270, 480};
    tw::Input::Queue(e);
  }
};

void BM_BuildLevel(benchmark::State& state) {
  GameRig rig(LongestLevel());
  GameManager& gm = rig.gm();
  for (auto _ : state) {
    state.PauseTiming();
    // As the game lets go of a level: the masks and the carvable targets first, so that the
    // next build's digs reach its own trunks only.
    gm.ReleaseLevelCarving();
    tw::DestroyImmediate(gm.BG_Parent.get());
    gm.BG_Parent = nullptr;
    gm.roadPieces.clear();
    gm.envPanels.clear();
    gm.pieceCounter = -3;
    gm.finDist = gm.finRoadDist = -1;
    gm.CancelInvoke();
    state.ResumeTiming();
    gm.BuildLevel();
    rig.engine->Frame(1.0 / 30);  // the brush starts and digs under the pickups
  }
  state.counters["segments"] = static_cast<double>(gm.PanelCount);
  state.counters["road_vertices"] = static_cast<double>(gm.rTrevalon->tvl_trackParamsCPUbased->storedVertices.size());
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

/// Sorted figures' middle and top, as counters (a start now and then meets a busy machine).
void SpreadCounters(benchmark::State& state, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["max_ms"] = ms.back();
}

/// Plays on, untimed, for a second after a start, as a run does: the previous level's objects are
/// freed over these frames, not during the next start. Gives the slowest of these frames (ms).
double Settle(benchmark::State& state, GameRig& rig) {
  state.PauseTiming();
  double slowest = 0;
  for (int i = 0; i < 30; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    rig.engine->Frame(1.0 / 30);
    slowest =
        std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.ResumeTiming();
  return slowest;
}

/// The median of the slowest frames after each start, as a counter.
void AfterStartCounter(benchmark::State& state, std::vector<double> slowest) {
  if (slowest.empty()) return;
  std::sort(slowest.begin(), slowest.end());
  state.counters["after_ms"] = slowest[slowest.size() / 2];
}

void LevelStart(benchmark::State& state, GameRig& rig) {
  GameManager& gm = rig.gm();
  std::vector<double> ms, after;
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t a0 = AllocationCount();
    const auto t0 = std::chrono::steady_clock::now();
    gm.LvlReset();
    rig.engine->Frame(1.0 / 30);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    allocations = AllocationCount() - a0;
    after.push_back(Settle(state, rig));
  }
  AfterStartCounter(state, std::move(after));
  state.counters["segments"] = static_cast<double>(gm.PanelCount);
  state.counters["allocs"] = static_cast<double>(allocations);
  SpreadCounters(state, std::move(ms));
}

void BM_LevelStart(benchmark::State& state) {
  GameRig rig(static_cast<int>(state.range(0)));
  LevelStart(state, rig);
}
BENCHMARK(BM_LevelStart)->DenseRange(1, ShippedLevelCount())->Unit(benchmark::kMillisecond);

/// Every shipped level in turn, each started as after a won run: the finish has saved the next
/// level, and NEXT lets go of the level's carving and reloads the scene. Timed: the frame whose
/// end reloads the scene (its objects freed at once, the scene built again) and the new scene's
/// first frame (the level start, the holes dug under the pickups). Each level's median start
/// (L01...) and the slowest of them ("slowest_ms"). "first_ms" is the longest level's first load
/// and start in the process: taken in the first repetition only (a later one finds the heap, the
/// pages and the caches the first one left) and reported as it was in every repetition, so that
/// the median is that figure. Run the benchmark alone in a process, several processes for a
/// spread. Target: 16 ms on every shipped level.
void BM_NextLevelStart(benchmark::State& state) {
  int level = LongestLevel();
  const auto t0 = std::chrono::steady_clock::now();
  GameRig rig(level, std::nullopt, true);
  const double first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const int levels = ShippedLevelCount();
  const std::string levelKey = tw::Application::ProductName() + "_Level";
  std::vector<std::vector<double>> perLevel(static_cast<size_t>(levels + 1));
  std::vector<double> after;
  for (auto _ : state) {
    state.PauseTiming();
    level = level % levels + 1;
    tw::PlayerPrefs::SetInt(levelKey, level);  // what the finish saves
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    rig.gm().NextLevel();
    rig.engine->Frame(1.0 / 30);  // the scene is reloaded at its end
    rig.engine->Frame(1.0 / 30);  // the level starts
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    perLevel[static_cast<size_t>(rig.gm().Level)].push_back(ms);
    after.push_back(Settle(state, rig));
  }
  AfterStartCounter(state, std::move(after));
  // Each level's median start (ms), and the slowest of them.
  double slowest = 0;
  for (int l = 1; l <= levels; ++l) {
    std::vector<double>& times = perLevel[static_cast<size_t>(l)];
    if (times.empty()) continue;
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    slowest = std::max(slowest, median);
    state.counters[(l < 10 ? "L0" : "L") + std::to_string(l)] = median;
  }
  state.counters["slowest_ms"] = slowest;
  static const double firstInProcess = first;  // the first repetition's, for every repetition
  state.counters["first_ms"] = firstInProcess;
}
BENCHMARK(BM_NextLevelStart)->Unit(benchmark::kMillisecond)->Iterations(220);

void BM_LevelStartScaled(benchmark::State& state) {
  GameRig rig(1, ScaledLayout(static_cast<int>(state.range(0))));
  LevelStart(state, rig);
}
BENCHMARK(BM_LevelStartScaled)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

/// Where the winning input of a shipped level holds the touch: (road distance, held from there
/// on), from the scripts the shipped-level test plays ("LEVEL: h0 r35.5 ...").
std::vector<std::pair<float, bool>> WinningInput(int level) {
  std::vector<std::pair<float, bool>> out;
  auto text = LevelFiles::Read(TW_WINNING_INPUTS);
  if (!text) return out;
  for (const std::string& line : TextOps::Split(*text, '\n')) {
    std::istringstream words(line);
    int n = 0;
    char colon = 0;
    if (line.empty() || line[0] == '#' || !(words >> n >> colon) || colon != ':' || n != level) continue;
    for (std::string w; words >> w;)
      if (w.size() >= 2 && (w[0] == 'h' || w[0] == 'r')) out.push_back({std::stof(w.substr(1)), w[0] == 'h'});
  }
  return out;
}

/// Whole runs of the longest level with its winning input, headless without drawing, with the
/// interface system as the game has it (its event system and layout run every frame). An
/// iteration is one run, from the first frame after the level start to the win; "won" is the
/// share of runs that won (1: every frame of the level was played). Per frame: the median,
/// 90th percentile and slowest time, and the median allocation count. Target: 0.3 ms (median).
void BM_LevelFrame(benchmark::State& state) {
  const int level = LongestLevel();
  const auto input = WinningInput(level);
  if (input.empty()) {
    state.SkipWithError("no winning input for the longest level");
    return;
  }
  std::vector<double> micros;
  std::vector<uint64_t> allocations;
  micros.reserve(1 << 16);
  allocations.reserve(1 << 16);
  std::optional<GameRig> rig;
  int runs = 0, won = 0;
  size_t components = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rig.reset();
    rig.emplace(level, std::nullopt, true);
    GameManager& gm = rig->gm();
    gm.SaveLoad = false;
    state.ResumeTiming();
    bool down = false;
    for (int f = 0; f < 4000; ++f) {
      bool hold = true;  // the intro needs the touch
      for (const auto& [z, held] : input)
        if (gm.PlayerZ() >= z) hold = held;
      if (hold != down) rig->Touch(down = hold);
      const uint64_t a0 = AllocationCount();
      const auto t0 = std::chrono::steady_clock::now();
      rig->engine->Frame(1.0 / 30);
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
      allocations.push_back(AllocationCount() - a0);
      if (gm.CoolShow == 3 || gm.GameOver >= 2) break;
    }
    ++runs;
    won += gm.CoolShow == 3;
    if (!components)
      for (const auto& o : rig->engine->GetWorld().Objects()) components += o->Components().size();
  }
  rig.reset();
  const auto at = [](auto& v, size_t num, size_t den) {
    return v.empty() ? 0.0 : static_cast<double>(v[v.size() * num / den]);
  };
  std::sort(allocations.begin(), allocations.end());
  std::sort(micros.begin(), micros.end());
  state.counters["allocs_median"] = at(allocations, 1, 2);
  state.counters["median_us"] = at(micros, 1, 2);
  state.counters["p90_us"] = at(micros, 9, 10);
  state.counters["max_us"] = micros.empty() ? 0 : micros.back();
  state.counters["frames_per_run"] = runs ? static_cast<double>(micros.size()) / runs : 0;
  state.counters["won"] = runs ? static_cast<double>(won) / runs : 0;
  state.counters["components"] = static_cast<double>(components);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
