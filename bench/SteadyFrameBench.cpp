// Heap allocations of a steady frame, counted by the program's allocation counter: the engine's
// loop (frame callbacks, routines, scheduled calls), the interface (event system and layout over
// a canvas of images, texts and a button, with the pointer moving over it), physics (bodies
// resting and rolling on a ground with a trigger, contacts every step) and the ground probes
// (rays and sphere casts each step). Target: none, once the first frames have made their room.
//   cmake --build build --target benchmarks && ./build/bench/benchmarks --benchmark_filter=Steady
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "AllocationCounter.h"
#include "platform/base/Log.h"
#include "platform/base/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace {

/// Every frame callback, a routine that waits a frame at a time and a repeated scheduled call.
class Busy final : public tw::Component {
  TW_COMPONENT(Busy)

 public:
  float t = 0;
  int calls = 0;
  void Start() override {
    StartRoutine(Loop());
    InvokeRepeating("Tick", 0.1f, 0.1f);
  }
  void FixedUpdate() override { t += tw::Time::DeltaTime(); }
  void Update() override { transform()->SetLocalEulerAngles({0, t * 30, 0}); }
  void LateUpdate() override { transform()->SetLocalScale({1, 1 + 0.1f * (calls % 2), 1}); }
  void Tick() { ++calls; }
  void DeclareMethods(tw::MethodList& m) override { m.Add("Tick", &Busy::Tick, this); }
  tw::Routine Loop() {
    for (;;) co_await tw::NextFrame{};
  }
};

/// The run's probes: a ray down and a ray ahead with full hit records, and a sphere cast, each step.
class Probes final : public tw::Component {
  TW_COMPONENT(Probes)

 public:
  int hits = 0;
  void FixedUpdate() override {
    tw::RaycastHit hit;
    const tw::Vector3 p = transform()->Position();
    hits += tw::Physics::Raycast(p, {0, -1, 0}, hit, 3.0f);
    hits += tw::Physics::Raycast(p, {0, 0, 1}, hit, 5.0f);
    hits += tw::Physics::SphereCast(p, 0.3f, {0, -1, 0}, hit, 3.0f);
  }
};

/// Counts trigger and collision stays, so that contacts are delivered.
class Toucher final : public tw::Component {
  TW_COMPONENT(Toucher)

 public:
  int stays = 0;
  void OnCollisionStay(const tw::Collision& c) override { stays += static_cast<int>(c.contacts.size()); }
  void OnTriggerStay(tw::Collider*) override { ++stays; }
};

struct SteadyScene {
  tw::Engine engine;
  tw::InputSystem input;
  tw::UISystem ui;

  SteadyScene() {
    tw::Log::SetEchoToStderr(false);
    tw::Input::Reset();
    tw::Screen::SetSize(540, 960);
    engine.AddSystem(&input);
    engine.AddSystem(&ui);
    for (int i = 0; i < 50; ++i) tw::GameObject::Create("busy")->AddComponent<Busy>();
    // Interface: a canvas with a laid-out row of images, texts and a button.
    tw::GameObject* canvas = tw::GameObject::Create("Canvas");
    canvas->AddComponent<tw::Canvas>();
    tw::GameObject* row = tw::GameObject::Create("row", canvas->transform());
    tw::RectTransform::Ensure(row)->SetSizeDelta({900, 200});
    row->AddComponent<tw::HorizontalLayoutGroup>();
    for (int i = 0; i < 6; ++i) {
      tw::GameObject* cell = tw::GameObject::Create("cell", row->transform());
      tw::RectTransform::Ensure(cell)->SetSizeDelta({140, 140});
      cell->AddComponent<tw::Image>();
      tw::GameObject* label = tw::GameObject::Create("label", cell->transform());
      tw::RectTransform::Ensure(label)->SetSizeDelta({140, 40});
      label->AddComponent<tw::Text>()->text = "Level " + std::to_string(i);
    }
    tw::GameObject* button = tw::GameObject::Create("button", canvas->transform());
    tw::RectTransform::Ensure(button)->SetSizeDelta({300, 100});
    button->AddComponent<tw::Image>();
    button->AddComponent<tw::Button>();
    // Physics: a ground with a trigger zone, bodies resting and rolling on it, probes above.
    tw::GameObject* ground = tw::GameObject::Create("ground");
    ground->AddComponent<tw::BoxCollider>(tw::Vector3{40, 1, 40});
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<Toucher>();
    auto* zone = tw::GameObject::Create("zone")->AddComponent<tw::BoxCollider>(tw::Vector3{10, 4, 10});
    zone->SetIsTrigger(true);
    for (int i = 0; i < 12; ++i) {
      tw::GameObject* b = tw::GameObject::Create("body");
      b->transform()->SetPosition(
          {static_cast<float>(i % 4) * 2 - 3, 0.5f + static_cast<float>(i / 4), static_cast<float>(i % 3)});
      if (i % 2)
        b->AddComponent<tw::SphereCollider>(0.5f);
      else
        b->AddComponent<tw::BoxCollider>(tw::Vector3{1, 1, 1});
      b->AddComponent<tw::Rigidbody>();
      b->AddComponent<Toucher>();
    }
    for (int i = 0; i < 4; ++i) {
      tw::GameObject* p = tw::GameObject::Create("probe");
      p->transform()->SetPosition({static_cast<float>(i), 2, 0});
      p->AddComponent<Probes>();
    }
  }
  ~SteadyScene() {
    tw::Input::Reset();
    tw::Log::SetEchoToStderr(true);
  }
  /// A frame with the mouse moving over the interface.
  void Frame(int64_t i) {
    tw::InputEvent e;
    e.kind = tw::InputEvent::Kind::MouseMove;
    e.position = {270.0f + static_cast<float>(i % 40), 480.0f + static_cast<float>(i % 7)};
    tw::Input::Queue(e);
    engine.Frame(1.0 / 30);
  }
};

void BM_SteadyFrameAllocations(benchmark::State& state) {
  SteadyScene scene;
  int64_t frame = 0;
  for (; frame < 120; ++frame) scene.Frame(frame);  // bodies settle, every buffer has its room
  uint64_t most = 0, total = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t a0 = AllocationCount();
    scene.Frame(frame++);
    const uint64_t made = AllocationCount() - a0;
    most = std::max(most, made);
    total += made;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(total) / static_cast<double>(frames) : 0;
  state.counters["allocs_most"] = static_cast<double>(most);
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
