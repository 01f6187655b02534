// CPU cost of splat painting on the offscreen context: queueing and drawing one batch of ten
// splats, one bake of a target's surface maps, and one colour pick (read-back included). The
// "allocs" counters count heap allocations per iteration of the painting path itself.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "AllocationCounter.h"
#include "HeadlessGl.h"
#include "paint/PaintTarget.h"
#include "paint/SplatAtlas.h"
#include "platform/app/AppOptions.h"
#include "platform/app/WindowBackend.h"
#include "platform/base/Application.h"
#include "platform/engine/Engine.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"

namespace {

struct PaintBenchRig {
  tw::Engine engine;
  std::unique_ptr<tw::WindowBackend> backend;
  PaintTarget* target = nullptr;
  bool ok = false;

  explicit PaintBenchRig(benchmark::State& state) {
    backend = OpenHeadlessGl(engine, 64, 64, state);
    if (!backend) return;
    tw::MeshPtr mesh = tw::MeshPrimitives::Plane(4, 4, 16, 16);
    mesh->SetUV2(mesh->UV());
    tw::GameObject* go = tw::GameObject::Create("target");
    go->AddComponent<tw::MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<tw::MeshRenderer>()->SetSharedMaterial(tw::Material::Create("Paint/Lit"));
    go->AddComponent<tw::MeshCollider>(mesh);
    target = go->AddComponent<PaintTarget>();
    target->paintTextureSize = PaintTextureSize::Texture512x512;
    target->renderTextureSize = PaintTextureSize::Texture512x512;
    target->SetupOnStart = true;
    engine.Frame(1.0 / 30);
    ok = target->setupComplete;
    if (!ok) state.SkipWithError("the target did not set up");
  }
  ~PaintBenchRig() {
    engine.GetWorld().DestroyAll(false);
    backend.reset();
  }
};

Brush AtlasBrush() {
  Brush b;
  b.splatTexture = SplatAtlas::Get();
  b.splatsX = b.splatsY = 4;
  b.splatScale = 0.5f;
  return b;
}

void BM_QueueAndDrawBatchOf10Splats(benchmark::State& state) {
  PaintBenchRig rig(state);
  if (!rig.ok) return;
  Brush brush = AtlasBrush();
  // One warm-up batch: the arrays, the queue and the program exist from here on.
  for (int i = 0; i < 10; ++i)
    PaintTarget::PaintObject(rig.target, {0, 0, 0}, {0, 1, 0}, brush, tw::Quaternion::identity());
  rig.target->LateUpdate();
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = AllocationCount();
    for (int i = 0; i < 10; ++i)
      PaintTarget::PaintObject(rig.target, {0.1f * static_cast<float>(i), 0, 0}, {0, 1, 0}, brush,
                               tw::Quaternion::identity());
    rig.target->LateUpdate();
    allocs += AllocationCount() - before;
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QueueAndDrawBatchOf10Splats)->Unit(benchmark::kMicrosecond);

void BM_BakeSurfaceMaps(benchmark::State& state) {
  PaintBenchRig rig(state);
  if (!rig.ok) return;
  for (auto _ : state) rig.target->BakeSurfaceTextures();
}
BENCHMARK(BM_BakeSurfaceMaps)->Unit(benchmark::kMicrosecond);

void BM_ColourPick(benchmark::State& state) {
  PaintBenchRig rig(state);
  if (!rig.ok) return;
  tw::Ray ray({0.3f, 5, 0.3f}, {0, -1, 0});
  bool fresh = state.range(0) == 1;
  PaintTarget::RayColor(ray);  // the pick copy exists from here on
  for (auto _ : state) {
    if (!fresh) rig.target->pickDirty = true;  // as after every batch: the map is read back
    benchmark::DoNotOptimize(PaintTarget::RayColor(ray));
  }
  state.SetLabel(fresh ? "copy up to date" : "read back each time");
}
BENCHMARK(BM_ColourPick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
