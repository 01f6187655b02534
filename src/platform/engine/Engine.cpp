#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/base/Log.h"

namespace tw {

namespace {
Engine* s_current = nullptr;

// By index: a system may be added from inside a hook (a service used for the first time).
template <class F>
void EachSystem(const std::vector<EngineSystem*>& systems, F f) {
  for (size_t i = 0; i < systems.size(); ++i) f(systems[i]);
}
}  // namespace

World& CurrentWorld() { return Engine::Current().GetWorld(); }
Scheduler& CurrentScheduler() { return Engine::Current().GetScheduler(); }
RoutineRunner& CurrentRoutines() { return Engine::Current().GetRoutines(); }

Engine::Engine(EngineSettings settings) : clock_(settings.clock), previous_(s_current) {
  s_current = this;
  time_.fixedDeltaTime = static_cast<float>(settings.clock.fixedStep);
  world_ = std::make_unique<World>();
}

Engine::~Engine() {
  routines_.Clear();
  scheduler_.Clear();
  world_->DestroyAll(false);
  world_.reset();
  systems_.clear();
  ownedSystems_.clear();
  s_current = previous_;
}

Engine& Engine::Current() {
  assert(s_current && "no engine");
  return *s_current;
}

bool Engine::HasCurrent() { return s_current != nullptr; }

void Engine::AddSystem(EngineSystem* s) {
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

EngineSystem* Engine::AdoptSystem(std::unique_ptr<EngineSystem> s) {
  EngineSystem* raw = s.get();
  ownedSystems_.push_back(std::move(s));
  AddSystem(raw);
  return raw;
}

void Engine::RemoveSystem(EngineSystem* s) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

void Engine::UpdatePhase(FramePhase phase, void (Component::*fn)()) {
  world_->RunPendingStarts();
  // Only the components that override the callback and are enabled; those enabled during the
  // phase wait for the next one (after their Start).
  world_->BeginPhase();
  const auto& list = world_->PhaseList(phase);
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || !c->IsActiveAndEnabled()) continue;
    (c->*fn)();
  }
  world_->EndPhase();
}

// One frame, in this order:
//   - input is read;
//   - zero or more fixed steps, each: every FixedUpdate, then the physics step and its contact
//     callbacks (none while the time scale is 0, including the rest of this frame's);
//   - every Update;
//   - routines resume;
//   - scheduled calls whose time has come run;
//   - every LateUpdate;
//   - results of background work (network, ads) are delivered on the main thread;
//   - rendering;
//   - immediate-mode panels: the panel frame begins, then every OnGUI;
//   - some of the objects destroyed in earlier frames are freed, the destroys of this frame take
//     effect, then a scene load asked for during the frame;
//   - the platform systems end the frame (the panels are drawn over the picture).
// Start runs before a component's first FixedUpdate, Update or LateUpdate.
void Engine::Frame(double wallDelta) {
  clock_.SetFixedStep(time_.fixedDeltaTime);
  FrameTick tick = clock_.Advance(wallDelta, time_.timeScale);
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(tick.unscaledDelta);
  time_.deltaTime = static_cast<float>(tick.delta);
  time_.unscaledTime += tick.unscaledDelta;
  time_.realtime += std::max(0.0, wallDelta);
  time_.gameTime += tick.delta;

  EachSystem(systems_, [](EngineSystem* s) { s->ReadInput(); });

  for (int i = 0; i < tick.fixedSteps; ++i) {
    if (time_.timeScale <= 0.0f) break;
    time_.inFixedStep = true;
    time_.fixedTime += time_.fixedDeltaTime;
    UpdatePhase(kFixedUpdatePhase, &Component::FixedUpdate);
    if (time_.timeScale > 0.0f) EachSystem(systems_, [this](EngineSystem* s) { s->PhysicsStep(time_.fixedDeltaTime); });
    time_.inFixedStep = false;
  }
  time_.inFixedStep = false;

  UpdatePhase(kUpdatePhase, &Component::Update);
  routines_.ResumeAll();
  if (time_.timeScale > 0.0f) scheduler_.RunDue(time_.gameTime);
  UpdatePhase(kLateUpdatePhase, &Component::LateUpdate);
  EachSystem(systems_, [](EngineSystem* s) { s->DeliverCallbacks(); });
  EachSystem(systems_, [](EngineSystem* s) { s->Render(); });
  EachSystem(systems_, [](EngineSystem* s) { s->Panels(); });
  {
    world_->BeginPhase();
    const auto& list = world_->PhaseList(kGuiPhase);
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
      if (Component* c = list[i]; c && c->started_ && c->IsActiveAndEnabled()) c->OnGUI();
    world_->EndPhase();
  }

  world_->ProcessDestroys(time_.gameTime, true);
  if (!pendingScene_.empty()) {
    std::string name;
    name.swap(pendingScene_);
    LoadSceneNow(name);
  }
  EachSystem(systems_, [](EngineSystem* s) { s->EndFrame(); });
}

void Engine::RegisterScene(const std::string& name, std::function<void()> build) { scenes_[name] = std::move(build); }

void Engine::LoadScene(const std::string& name) {
  if (!scenes_.count(name)) {
    Log::Error("Scene '" + name + "' is not registered");
    return;
  }
  pendingScene_ = name;
}

bool Engine::LoadSceneNow(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    Log::Error("Scene '" + name + "' is not registered");
    return false;
  }
  world_->DestroyAll(true);
  activeScene_ = name;
  it->second();
  return true;
}

void Engine::NotifyQuit() {
  // Every component, in the order they were added, kept alive through the callbacks.
  std::vector<std::shared_ptr<Component>> list;
  for (const auto& o : world_->Objects())
    if (!o->IsDestroyed()) list.insert(list.end(), o->Components().begin(), o->Components().end());
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->order_ < b->order_; });
  for (const auto& c : list)
    if (!c->IsDestroyed() && c->awoken_) c->OnApplicationQuit();
}

// Time reads the current engine's clock.
float Time::DeltaTime() {
  auto& t = Engine::Current().GetTime();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return Engine::Current().GetTime().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Engine::Current().GetTime().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float step) {
  if (step > 1e-5f) Engine::Current().GetTime().fixedDeltaTime = step;
}
float Time::TimeScale() { return Engine::Current().GetTime().timeScale; }
void Time::SetTimeScale(float s) { Engine::Current().GetTime().timeScale = std::max(0.0f, s); }
double Time::GameTime() {
  auto& t = Engine::Current().GetTime();
  return t.inFixedStep ? t.fixedTime : t.gameTime;
}
double Time::UnscaledTime() { return Engine::Current().GetTime().unscaledTime; }
double Time::FixedTime() { return Engine::Current().GetTime().fixedTime; }
double Time::RealtimeSinceStartup() { return Engine::Current().GetTime().realtime; }
int64_t Time::FrameCount() { return Engine::Current().GetTime().frameCount; }
bool Time::InFixedStep() { return Engine::Current().GetTime().inFixedStep; }

}  // namespace tw
