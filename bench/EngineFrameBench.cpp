#include <benchmark/benchmark.h>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace {

class Spinner : public tw::Component {
  TW_COMPONENT(Spinner)

 public:
  float angle = 0;
  void Update() override {
    angle += 90.0f * tw::Time::DeltaTime();
    transform()->SetLocalEulerAngles({0, angle, 0});
  }
};

/// One frame of the engine with `range(0)` objects, each with one component whose Update
/// turns its object.
void BM_FrameWithUpdates(benchmark::State& state) {
  tw::Log::SetEchoToStderr(false);
  tw::Engine engine;
  const int count = static_cast<int>(state.range(0));
  tw::GameObject* root = tw::GameObject::Create("root");
  for (int i = 0; i < count; ++i) tw::GameObject::Create("spinner", root->transform())->AddComponent<Spinner>();
  engine.Frame(1.0 / 30);  // Start runs here, not in the timed frames
  for (auto _ : state) engine.Frame(1.0 / 30);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdates)->Arg(2000)->Unit(benchmark::kMicrosecond);

/// Copying a small template hierarchy (5 objects, with handles to redirect) and destroying it.
class Pointer : public tw::Component {
  TW_COMPONENT(Pointer)

 public:
  tw::Handle<tw::GameObject> target;
  std::vector<tw::Handle<tw::Transform>> parts;
};

void BM_InstantiateAndDestroy(benchmark::State& state) {
  tw::Log::SetEchoToStderr(false);
  tw::Engine engine;
  tw::GameObject* tpl = tw::GameObject::Create("template");
  auto* p = tpl->AddComponent<Pointer>();
  for (int i = 0; i < 4; ++i) {
    tw::GameObject* part = tw::GameObject::Create("part", tpl->transform());
    p->parts.push_back(part->transform());
    p->target = part;
  }
  for (auto _ : state) {
    tw::GameObject* copy = tw::Instantiate(tpl);
    benchmark::DoNotOptimize(copy);
    tw::Destroy(copy);
    engine.Frame(1.0 / 30);
  }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace
