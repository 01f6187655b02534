// CPU time to submit one frame of 2,000 mesh renderers over 20 meshes and 10 materials,
// drawn headless into the offscreen context. Reports microseconds per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchGameData.h"
#include "HeadlessGl.h"
#include "platform/app/AppOptions.h"
#include "platform/app/WindowBackend.h"
#include "platform/base/Application.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"

namespace {

void BM_SubmitFrame2000Renderers(benchmark::State& state) {
  tw::Engine engine;
  auto backend = OpenHeadlessGl(engine, 540, 960, state);
  if (!backend) return;
  std::vector<tw::MeshPtr> meshes;
  for (int i = 0; i < 20; ++i)
    meshes.push_back(i % 2 ? tw::MeshPrimitives::Cube({1, 1.0f + i * 0.1f, 1})
                           : tw::MeshPrimitives::Sphere(0.5f, 12 + i, 8));
  std::vector<tw::MaterialPtr> mats;
  for (int i = 0; i < 10; ++i) {
    auto m = tw::Material::Create(i < 8 ? "Trailweave/Lit" : "Trailweave/Unlit Transparent", "m" + std::to_string(i));
    m->SetColor({0.1f * i, 0.5f, 1.0f - 0.1f * i, i < 8 ? 1.0f : 0.5f});
    mats.push_back(m);
  }
  tw::GameObject* cam = tw::GameObject::Create("cam");
  cam->tag = "MainCamera";
  cam->AddComponent<tw::Camera>()->farClipPlane = 500;
  cam->transform()->SetPosition({0, 20, -40});
  cam->transform()->LookAt({0, 0, 30});
  tw::GameObject::Create("sun")->AddComponent<tw::Light>();
  for (int i = 0; i < 2000; ++i) {
    tw::GameObject* go = tw::GameObject::Create("r");
    go->AddComponent<tw::MeshFilter>()->SetSharedMesh(meshes[static_cast<size_t>(i % 20)]);
    go->AddComponent<tw::MeshRenderer>()->SetSharedMaterial(mats[static_cast<size_t>((i / 20) % 10)]);
    go->transform()->SetPosition({static_cast<float>(i % 40 - 20) * 1.5f, 0, static_cast<float>(i / 40) * 1.5f});
  }
  auto* rs = engine.FindSystem<tw::RenderSystem>();
  rs->Render();  // uploads and compiles once
  backend->Present();
  double prepare = 0;
  for (auto _ : state) {
    rs->Render();
    prepare += rs->LastStats().prepareMicros;
    state.PauseTiming();
    backend->Present();  // the GPU work of the frame is not what is measured
    state.ResumeTiming();
  }
  state.counters["drawCalls"] = rs->LastStats().drawCalls;
  state.counters["renderers"] = rs->LastStats().renderers;
  // Our own share of the frame (finding, culling, sorting); the rest is GL calls, where the
  // software driver also shades vertices.
  state.counters["prepare_us"] = benchmark::Counter(prepare, benchmark::Counter::kAvgIterations);
  backend.reset();
}
BENCHMARK(BM_SubmitFrame2000Renderers)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "core/GameManager.h"
#include "game/GameScene.h"

namespace {

/// The first drawn frame of level 22 after its load and its level start, in a new GL context each
/// time (540 x 960 offscreen). It is a later frame's drawing plus what only a first drawing does:
/// every mesh and texture of the level goes up to the graphics memory, and the driver readies
/// each shader at its first draw (the software driver builds its own form of a program then, not
/// when the program is linked as the context opens). On the software driver it has cost one and
/// a half to three times a later frame, the share moving with the machine's load: "later_ms" is
/// the median of the three drawn frames after each first one, to read the two together;
/// "load_ms" is the scene's build.
void BM_FirstDrawnFrame(benchmark::State& state) {
  BenchGameData data;
  std::vector<double> later;
  double load = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<tw::Engine> engine;
    engine.emplace();
    auto backend = OpenHeadlessGl(*engine, 540, 960, state);
    if (!backend) return;
    const auto t0 = std::chrono::steady_clock::now();
    GameSceneOptions options;
    options.level = 22;
    BuildGameScene(options);
    load += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // The level starts in a frame without drawing, so that the timed frame is the first drawing.
    auto* render = engine->FindSystem<tw::RenderSystem>();
    engine->RemoveSystem(render);
    engine->Frame(1.0 / 30);
    engine->AddSystem(render);
    state.ResumeTiming();
    engine->Frame(1.0 / 30);
    backend->Present();
    state.PauseTiming();
    for (int i = 0; i < 3; ++i) {
      const auto t1 = std::chrono::steady_clock::now();
      engine->Frame(1.0 / 30);
      backend->Present();
      later.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count());
    }
    backend.reset();  // the context goes before the engine
    engine.reset();
    state.ResumeTiming();
  }
  std::sort(later.begin(), later.end());
  state.counters["later_ms"] = later.empty() ? 0 : later[later.size() / 2];
  state.counters["load_ms"] = benchmark::Counter(load, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstDrawnFrame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#include "carving/DestructibleTrunk.h"
#include "carving/DestructibleTrunkFaceRenderer.h"

namespace {

/// A drawn frame of level 22 in which `N` brushes are painted into the mask of one trunk face that
/// the frame before drew (540 x 960 offscreen). The brushes of a frame are painted together
/// before the frame's drawing, so a brush more costs a draw into the mask, not a wait for the
/// picture before to finish: compare N = 0, 1 and 8.
void BM_TrunkMaskBrushes(benchmark::State& state) {
  BenchGameData data;
  {
    tw::Engine engine;
    auto backend = OpenHeadlessGl(engine, 540, 960, state);
    if (!backend) return;
    GameSceneOptions options;
    options.level = 22;
    BuildGameScene(options);
    for (int i = 0; i < 3; ++i) {
      engine.Frame(1.0 / 30);
      backend->Present();
    }
    // The nearest trunk in front of the pair: seen in every frame.
    DestructibleTrunk* trunk = nullptr;
    for (const auto& o : engine.GetWorld().Objects())
      if (auto* t = o->GetComponent<DestructibleTrunk>();
          t && t->IsActiveAndEnabled() && t->transform()->Position().z > 0)
        if (!trunk || t->transform()->Position().z < trunk->transform()->Position().z) trunk = t;
    auto* face = trunk ? trunk->gameObject()->GetComponent<DestructibleTrunkFaceRenderer>() : nullptr;
    if (!face) {
      state.SkipWithError("no trunk face in view");
      return;
    }
    const tw::Vector3 at = trunk->transform()->Position();
    const tw::Vector2 size = trunk->FaceSize();
    auto brush = std::make_shared<tw::Mesh>("brush");
    const float x = at.x + 0.5f * size.x, z = at.z + 0.5f * size.y;
    brush->SetVertices(
        {{x - 0.3f, z - 0.3f, 0}, {x - 0.3f, z + 0.3f, 0}, {x + 0.3f, z + 0.3f, 0}, {x + 0.3f, z - 0.3f, 0}});
    brush->SetTriangles({0, 1, 2, 0, 2, 3});
    tw::Time::SetTimeScale(0);  // the pair stays where it is; the frames are drawn all the same
    const int brushes = static_cast<int>(state.range(0));
    for (auto _ : state) {
      for (int b = 0; b < brushes; ++b)
        face->DrawBrushInTrunkSpace(brush, at.x, at.z, size.x, size.y, b % 2 ? ClipMode::Add : ClipMode::Sub);
      engine.Frame(1.0 / 30);
      backend->Present();
    }
    tw::Time::SetTimeScale(1);
    backend.reset();  // the context goes before the engine
  }
}
BENCHMARK(BM_TrunkMaskBrushes)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
