// The dig surface: one track press, the collider following a press, and a burst of requests
// on the worker. Targets: a press costs at most about 2 ns per vertex of the surface.
//   cmake --build build --target benchmarks && ./build/bench/benchmarks --benchmark_filter=Track
// "ns_per_vertex" is the time of one press divided by the surface's vertex count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "BenchGameData.h"
#include "core/GameManager.h"
#include "game/GameScene.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "tracks/TrackPress.h"
#include "tracks/Trevalon_Object.h"
#include "tracks/Trevalon_Worker.h"

namespace {

/// A road-like strip: `count` vertices in rows 9 units wide, 0.3 apart (a long, narrow surface
/// as a level's road is).
std::vector<tw::Vector3> Strip(int count) {
  std::vector<tw::Vector3> v;
  const int cols = 31;
  for (int k = 0; k < count; ++k) v.push_back({(k % cols) * 0.3f - 4.5f, 0, (k / cols) * 0.3f});
  return v;
}

tw::MeshPtr StripMesh(int count) {
  auto mesh = std::make_shared<tw::Mesh>("strip");
  std::vector<tw::Vector3> v = Strip(count);
  const int cols = 31, rows = count / cols;
  v.resize(static_cast<size_t>(rows * cols));
  std::vector<uint32_t> t;
  for (int i = 0; i + 1 < rows; ++i)
    for (int j = 0; j + 1 < cols; ++j) {
      const uint32_t c = static_cast<uint32_t>(i * cols + j), u = cols;
      t.insert(t.end(), {c, c + u, c + u + 1, c, c + u + 1, c + 1});
    }
  mesh->SetVertices(std::move(v));
  mesh->SetTriangles(std::move(t));
  mesh->RecalculateNormals();
  return mesh;
}

std::vector<TrackPress> Presses(int count, float length) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> x(-4.5f, 4.5f), z(0, length);
  std::vector<TrackPress> out(static_cast<size_t>(count));
  for (auto& p : out) {
    p.point = {x(rng), 0, z(rng)};
    p.radius = 0.75f;
    p.direction = {0, -1, 0};
  }
  return out;
}

/// One press: with the run boxes (far vertices skipped) and, for comparison, a full pass.
void BM_TrackPress(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool boxes = state.range(1) != 0;
  const std::vector<tw::Vector3> original = Strip(n);
  std::vector<tw::Vector3> stored = original;
  TrackPressBounds bounds;
  bounds.Rebuild(stored, original);
  const auto presses = Presses(1024, original.back().z);
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ApplyTrackPress(presses[k++ & 1023], original, stored, boxes ? &bounds : nullptr));
    benchmark::ClobberMemory();
  }
  // Shown with a unit of seconds: read "0.2s" as 0.2 ns per vertex.
  state.counters["ns_per_vertex"] = benchmark::Counter(static_cast<double>(state.iterations()) * n * 1e-9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrackPress)
    ->ArgNames({"vertices", "boxes"})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({10000, 0})
    ->Args({100000, 0});

/// A whole track on a surface, as a frame sees it: the press, the mesh taking the stored
/// vertices with new normals and bounds, and the collider refitted. Every 16 presses the surface
/// is given back its starting vertices (untimed), so that the presses keep moving vertices: a
/// surface pressed all over no longer changes, and a press then costs next to nothing.
/// "moving" is the share of presses that moved the mesh (1 when the benchmark measures what it
/// says).
void BM_TrackSurfaceFrame(benchmark::State& state) {
  tw::Log::SetEchoToStderr(false);
  const int n = static_cast<int>(state.range(0));
  tw::Engine engine;
  tw::GameObject* go = tw::GameObject::Create("surface");
  go->SetActive(false);
  auto* filter = go->AddComponent<tw::MeshFilter>();
  filter->SetMesh(StripMesh(n));
  go->AddComponent<tw::MeshRenderer>()->SetSharedMaterial(tw::Material::Create(tw::ShaderPtr{}, "s"));
  auto* surface = go->AddComponent<Trevalon_Object>();
  surface->tvl_UseGPUbasedType = false;
  surface->tvl_trackParamsCPUbased = std::make_shared<TrackParams_CPUbased>();
  surface->tvl_trackParamsCPUbased->meshF = filter;
  go->SetActive(true);
  surface->fCPUbased_FillVertexLists();
  engine.Frame(1.0 / 30);
  const tw::MeshPtr mesh = filter->sharedMesh();
  const auto presses = Presses(1024, mesh->GetBounds().Max().z);
  size_t k = 0;
  int64_t moving = 0;
  for (auto _ : state) {
    if (k % 16 == 0 && k > 0) {
      state.PauseTiming();
      surface->fCPUbased_ResetSurface();
      surface->LateUpdate();
      state.ResumeTiming();
    }
    const TrackPress& p = presses[k++ & 1023];
    const uint64_t before = mesh->Version();
    surface->fCPUbased_CreateTrack(p.point, p.radius, p.direction);
    surface->LateUpdate();
    moving += mesh->Version() != before;
  }
  state.counters["vertices"] = n;
  state.counters["moving"] =
      state.iterations() ? static_cast<double>(moving) / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_TrackSurfaceFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

/// The merged road of level 5, as its dig surface's collider holds it.
tw::MeshPtr LevelRoad() {
  static tw::MeshPtr road;
  if (road) return road;
  {
    BenchGameData data;
    tw::Engine engine;
    GameSceneOptions options;
    options.level = 5;
    BuildGameScene(options);
    engine.Frame(1.0 / 30);
    GameManager& gm = *GameManager::instance;
    if (auto* c = gm.BG_Parent->GetComponent<tw::MeshCollider>()) road = std::make_shared<tw::Mesh>(*c->SharedMesh());
  }
  return road;
}

/// After one track on the level's road: the collider refitted over the moved region (what the
/// surface does), the whole tree refitted, or the shape rebuilt.
void BM_TrackColliderUpdate(benchmark::State& state) {
  tw::Log::SetEchoToStderr(false);
  const int how = static_cast<int>(state.range(0));
  tw::MeshPtr road = LevelRoad();
  if (!road) {
    state.SkipWithError("no level road");
    return;
  }
  tw::Engine engine;
  auto mesh = std::make_shared<tw::Mesh>(*road);
  auto* collider = tw::GameObject::Create("road")->AddComponent<tw::MeshCollider>(mesh);
  const std::vector<tw::Vector3> base = mesh->Vertices();
  const tw::Bounds all = mesh->GetBounds();
  const auto presses = Presses(256, all.Max().z);
  std::vector<tw::Vector3> original = base, stored = base;
  size_t k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TrackPress p = presses[k++ & 255];
    p.point.y = 0;
    const std::vector<tw::Vector3> before = stored;
    ApplyTrackPress(p, original, stored, nullptr);
    tw::Bounds region(p.point, {0, 0, 0});
    for (size_t i = 0; i < stored.size(); ++i)
      if (stored[i].y != before[i].y) {
        region.Encapsulate(stored[i]);
        region.Encapsulate(before[i]);
      }
    mesh->SetVertices(stored);
    state.ResumeTiming();
    if (how == 0) {
      collider->RefitMoved(region);
    } else if (how == 1) {
      collider->SetSharedMesh(mesh);  // same triangles: the whole tree refitted
    } else {
      collider->SetSharedMesh(nullptr);
      collider->SetSharedMesh(mesh);
    }
  }
  state.SetLabel(how == 0 ? "region refit" : how == 1 ? "whole refit" : "rebuild");
  state.counters["triangles"] = static_cast<double>(mesh->IndexCount() / 3);
}
BENCHMARK(BM_TrackColliderUpdate)->ArgName("how")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

/// 1000 requests in one burst on a 10k-vertex surface's worker: all applied; the longest wait
/// of the main thread to hand one over is a lock's hold (the worker's longest sweep).
void BM_TrackWorkerBurst(benchmark::State& state) {
  tw::Log::SetEchoToStderr(false);
  tw::Engine engine;
  tw::GameObject* go = tw::GameObject::Create("surface");
  go->SetActive(false);
  auto* filter = go->AddComponent<tw::MeshFilter>();
  filter->SetMesh(StripMesh(10000));
  go->AddComponent<tw::MeshRenderer>()->SetSharedMaterial(tw::Material::Create(tw::ShaderPtr{}, "s"));
  auto* surface = go->AddComponent<Trevalon_Object>();
  surface->tvl_UseGPUbasedType = false;
  auto rec = std::make_shared<TrackParams_CPUbased>();
  rec->tvl_MultithreadingSupported = true;
  rec->tvl_ThreadSleep = static_cast<int>(state.range(0));
  rec->meshF = filter;
  surface->tvl_trackParamsCPUbased = rec;
  go->SetActive(true);
  surface->fCPUbased_FillVertexLists();
  engine.Frame(1.0 / 30);
  const auto presses = Presses(1000, filter->sharedMesh()->GetBounds().Max().z);
  double longestHandOver = 0;
  uint64_t applied = 0, slowHandOvers = 0;
  for (auto _ : state) {
    for (const TrackPress& p : presses) {
      const auto t0 = std::chrono::steady_clock::now();
      surface->fCPUbased_CreateTrack(p.point, p.radius, p.direction);
      const double wait = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      longestHandOver = std::max(longestHandOver, wait);
      if (wait > 100e-6) ++slowHandOvers;
    }
    for (;;) {
      std::lock_guard<std::mutex> lock(rec->lock);
      if (rec->tvl_Thread->PendingLocked() == 0) {
        applied = rec->tvl_Thread->AppliedLocked();
        break;
      }
    }
    engine.Frame(1.0 / 30);
  }
  state.counters["applied_per_burst"] = static_cast<double>(applied) / static_cast<double>(state.iterations());
  state.counters["longest_handover_us"] = longestHandOver * 1e6;
  // Hand-overs that waited longer than 100 us (a preempted thread on a busy machine, or a sweep).
  state.counters["handovers_over_100us"] = static_cast<double>(slowHandOvers);
}
BENCHMARK(BM_TrackWorkerBurst)->ArgName("sleep_ms")->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
