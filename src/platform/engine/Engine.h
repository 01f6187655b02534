#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/World.h"
#include "platform/time/FrameClock.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace tw {

class Engine;

/// A part of the platform that takes part in the frame (input, physics, rendering, panels).
/// Each hook is called at its place in the frame order that `Engine::Frame` documents.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Start of the frame: read input.
  virtual void ReadInput() {}
  /// One physics step of `dt` seconds, after every FixedUpdate; contact callbacks go here.
  virtual void PhysicsStep(float /*dt*/) {}
  /// Draw the frame.
  virtual void Render() {}
  /// Immediate-mode panels, after rendering.
  virtual void Panels() {}
  /// Deliver results of background work (network, ads) on the main thread; after LateUpdate.
  virtual void DeliverCallbacks() {}
  /// After the frame's destroys and scene load.
  virtual void EndFrame() {}
};

struct EngineSettings {
  FrameClockSettings clock;
};

/// The engine: the world of scene objects, the clock, scheduled calls, routines, scenes and
/// the platform systems. One is current at a time; tests make their own.
class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  World& GetWorld() { return *world_; }
  Scheduler& GetScheduler() { return scheduler_; }
  RoutineRunner& GetRoutines() { return routines_; }
  TimeState& GetTime() { return time_; }
  FrameClock& GetClock() { return clock_; }

  /// Adds a system; systems are called in the order added. The engine does not own it.
  void AddSystem(EngineSystem* s);
  void RemoveSystem(EngineSystem* s);
  /// Adds a system the engine owns (platform systems made on first use, such as physics); it is
  /// destroyed with the engine, after the world's objects.
  EngineSystem* AdoptSystem(std::unique_ptr<EngineSystem> s);
  template <class T>
  T* FindSystem() const {
    for (EngineSystem* s : systems_)
      if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
  }

  /// Runs one frame of `wallDelta` wall seconds. See the order in Engine.cpp.
  void Frame(double wallDelta);

  void RegisterScene(const std::string& name, std::function<void()> build);
  /// Loads a scene at the end of the current frame.
  void LoadScene(const std::string& name);
  /// Loads a scene now (start-up and tests).
  bool LoadSceneNow(const std::string& name);
  const std::string& ActiveSceneName() const { return activeScene_; }
  bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }

  /// Tells every component the application quits.
  void NotifyQuit();

 private:
  void UpdatePhase(FramePhase phase, void (Component::*fn)());

  std::unique_ptr<World> world_;
  Scheduler scheduler_;
  RoutineRunner routines_;
  TimeState time_;
  FrameClock clock_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;
  std::map<std::string, std::function<void()>> scenes_;
  std::string activeScene_;
  std::string pendingScene_;
  Engine* previous_ = nullptr;
};

/// Scenes by name, as the game calls them.
class SceneManager {
 public:
  static void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
  static const std::string& ActiveSceneName() { return Engine::Current().ActiveSceneName(); }
};

}  // namespace tw
