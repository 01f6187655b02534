// CPU costs of the track surfaces: one canvas stamp submitted to the offscreen context, one
// detection pass per layer, and a frame of 350 live effects (the High class) stepped and cast.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "HeadlessGl.h"
#include "platform/app/AppOptions.h"
#include "platform/app/WindowBackend.h"
#include "platform/base/Application.h"
#include "platform/engine/Engine.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "tracks/Trevalon_Object.h"
#include "tracks/Trevalon_Track.h"

namespace {

/// A 20 x 20 ground with a mesh collider and no surface: casts meet it, nothing is stamped.
void Ground() {
  tw::GameObject* g = tw::GameObject::Create("ground");
  auto mesh = tw::MeshPrimitives::Plane(20, 20, 10);
  g->AddComponent<tw::MeshFilter>()->SetSharedMesh(mesh);
  g->AddComponent<tw::MeshCollider>()->SetSharedMesh(mesh);
}

// Builds the emitter switched off and turns it on after the last layer is added, so that
// activation meets complete settings and a filled TrackLayer. Neither benchmark that uses it runs
// engine.Frame; they call f_DetectSurface or StepEffects themselves.
Trevalon_Track* Emitter(int layers, bool effects) {
  tw::GameObject* go = tw::GameObject::Create("emitter");
  go->SetActive(false);
  go->transform()->SetPosition({0, 1, 0});
  auto* e = go->AddComponent<Trevalon_Track>();
  e->tvl_AlwaysCheckSurface = false;
  e->tvl_UseInterval = false;
  e->tvl_useEffects = effects;
  e->tvl_effectQuality = EffectQuality::High;
  auto graphic = tw::Texture2D::Create(2, 2);
  for (int i = 0; i < layers; ++i) {
    tvl_TrackLayer L;
    L.tvl_TrackName = "layer " + std::to_string(i);
    L.tvl_TrackGraphic = graphic;
    L.tvl_UseSpeedLimits = false;
    // Spreads the ray origins along x: layer 3 is offset by 0.3, and layer 7, the last of the
    // eight-layer run, by 0.7.
    L.tvl_RayOriginOffset = {0.1f * i, 0, 0};
    L.tvl_trackEffects->tvl_EffectLifetime = 10;
    L.tvl_trackEffects->tvl_SmartTrackRotation = false;
    L.tvl_trackEffects->tvl_LocalSpace = false;
    L.tvl_trackEffects->tvl_Direction = {0.01f, 0, 0};
    e->TrackLayer.push_back(std::move(L));
  }
  go->SetActive(true);
  return e;
}

// Times the hand-over of a stamp to GL, which is why it opens a context. The inner block ends
// before backend.reset(), so that the local references to textures, material and record are
// dropped while the context is still open.
void BM_CanvasStampSubmission(benchmark::State& state) {
  tw::Engine engine;
  auto backend = OpenHeadlessGl(engine, 64, 64, state);
  if (!backend) return;
  {
    tw::GameObject* go = tw::GameObject::Create("canvas");
    go->AddComponent<tw::MeshFilter>()->SetSharedMesh(tw::MeshPrimitives::Plane(4, 4, 2));
    go->AddComponent<tw::MeshRenderer>()->SetSharedMaterial(tw::Material::Create("Trailweave/TrackSurface", "s"));
    auto rec = std::make_shared<TrackParams_GPUbased>();
    rec->tvl_GenerateCustomCanvas = true;
    rec->tvl_TrackMaterial = go->GetComponent<tw::MeshRenderer>()->sharedMaterial();
    Trevalon_Object::fGPUbased_CreateCanvas(*rec);
    auto* s = go->AddComponent<Trevalon_Object>();
    s->tvl_trackParamsGPUbased = rec;
    auto graphic = tw::Texture2D::Create(64, 64);
    auto brush = tw::Material::Create("Trailweave/TrackBrush", "brush");
    auto probe = tw::Texture2D::Create(1, 1, tw::TextureFormat::RGBAFloat);
    int n = 0;
    float u = 0;
    for (auto _ : state) {
      s->fGPUbased_CreateTrack({u, 0.5f}, 100, graphic, brush, 30);
      // Moves the stamp across the canvas in steps of 0.01 and starts again at 0 once u has passed
      // 1, so about a hundred stamps in a row land on different places.
      u = u > 1 ? 0 : u + 0.01f;
      if (++n % 64 == 0) {
        // Let the driver catch up outside the measured time: a one-pixel read waits for it.
        state.PauseTiming();
        // ReadPixels takes its pixels from the active render texture, so the canvas is made active
        // first; going back to nullptr keeps it from staying active for the stamps that follow.
        tw::RenderTexture::SetActive(rec->tvl_RenderTex.get());
        probe->ReadPixels({0, 0, 1, 1}, 0, 0);
        tw::RenderTexture::SetActive(nullptr);
        state.ResumeTiming();
      }
    }
  }
  backend.reset();
}
BENCHMARK(BM_CanvasStampSubmission)->Unit(benchmark::kMicrosecond);

void BM_DetectionPassPerLayer(benchmark::State& state) {
  tw::Engine engine;
  Ground();
  int layers = static_cast<int>(state.range(0));
  Trevalon_Track* e = Emitter(layers, false);
  for (auto _ : state) e->f_DetectSurface();
  // A pass covers all layers of the emitter: 1,000 iterations with 8 layers count as 8,000 items,
  // which makes the two runs comparable.
  state.SetItemsProcessed(state.iterations() * layers);  // layers per second
}
BENCHMARK(BM_DetectionPassPerLayer)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_HighClassEffectsOneFrame(benchmark::State& state) {
  tw::Engine engine;
  Ground();
  Trevalon_Track* e = Emitter(1, true);
  for (int i = 0; i < e->tvl_MaxTrackBuffers(); ++i) e->f_QueueForEffect(e->TrackLayer[0], 0, 0);
  for (auto _ : state) e->StepEffects(1.0f / 1000);
  // Counted after the timed loop, so it reports the effects still active at the end. With steps of
  // 1/1000 and a lifetime of 10, about 10,000 iterations add up to one lifetime.
  int live = 0;
  for (const auto& s : e->effectBuffer) live += s.active ? 1 : 0;
  state.counters["live_effects"] = live;
}
BENCHMARK(BM_HighClassEffectsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
