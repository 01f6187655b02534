/*
 * Records into one shared event list what an engine frame calls, and compares the whole list with
 * the expected order. A system stub notes the platform hooks and a component notes its own
 * callbacks, a routine and a scheduled call, so both kinds interleave in one sequence. TakeEvents
 * hands over the list and empties it, so each test runs one frame first and throws its events away
 * before the frame it measures.
 */
#include <gtest/gtest.h>

#include "platform/Recorder.h"
#include "platform/engine/Engine.h"
#include "platform/time/Routine.h"

namespace tw {
namespace {

using test::Events;
using test::TakeEvents;
using Lines = std::vector<std::string>;

/// A platform system that notes when each of its hooks is called.
class Hooks : public EngineSystem {
 public:
  void ReadInput() override { Events().push_back("ReadInput"); }
  // A step of another length than the fixed one is noted under another name, so the list
  // comparison fails on it too.
  void PhysicsStep(float dt) override { Events().push_back(dt == Time::FixedDeltaTime() ? "PhysicsStep" : "odd step"); }
  void DeliverCallbacks() override { Events().push_back("DeliverCallbacks"); }
  void Render() override { Events().push_back("Render"); }
  void Panels() override { Events().push_back("Panels"); }
  void EndFrame() override { Events().push_back("EndFrame"); }
};

class Phases : public Component {
  TW_COMPONENT(Phases)

 public:
  bool freezeInFixed = false;
  void FixedUpdate() override {
    Events().push_back("FixedUpdate");
    if (freezeInFixed) Time::SetTimeScale(0);
  }
  void Update() override { Events().push_back("Update"); }
  void LateUpdate() override { Events().push_back("LateUpdate"); }
  void OnGUI() override { Events().push_back("OnGUI"); }
  void OnDestroy() override { Events().push_back("OnDestroy"); }
  void Call() { Events().push_back("scheduled call"); }
  void DeclareMethods(MethodList& m) override { m.Add("Call", &Phases::Call, this); }
  Routine Loop() {
    // The wait comes before the note, so starting the routine records nothing; each later resume
    // records one line.
    for (;;) {
      co_await NextFrame{};
      Events().push_back("routine");
    }
  }
};

TEST(FrameOrder, OneFrameInTheDocumentedOrder) {
  Engine engine;
  Hooks hooks;
  engine.AddSystem(&hooks);
  EXPECT_EQ(engine.FindSystem<Hooks>(), &hooks);
  engine.RegisterScene("next", [] { Events().push_back("scene built"); });
  auto* p = GameObject::Create("p")->AddComponent<Phases>();
  p->StartRoutine(p->Loop());
  engine.Frame(1.0 / 30);
  TakeEvents();

  p->InvokeRepeating("Call", 0, 0.01f);
  // Asked for before the frame, yet the object still gets its full turn: OnDestroy is expected
  // only after OnGUI, and the new scene is built after that.
  Destroy(p->gameObject());
  engine.LoadScene("next");
  engine.Frame(0.04);
  // The call repeats every 0.01 s and the frame lasts 0.04 s, but a single scheduled call is
  // expected.
  EXPECT_EQ(TakeEvents(), (Lines{"ReadInput", "FixedUpdate", "PhysicsStep", "FixedUpdate", "PhysicsStep", "Update",
                                 "routine", "scheduled call", "LateUpdate", "DeliverCallbacks", "Render", "Panels",
                                 "OnGUI", "OnDestroy", "scene built", "EndFrame"}));
  EXPECT_EQ(engine.ActiveSceneName(), "next");

  // With the hooks removed and p destroyed in the frame before, an empty list also shows that p's
  // routine and repeating call ended with it.
  engine.RemoveSystem(&hooks);
  engine.Frame(1.0 / 30);
  EXPECT_EQ(TakeEvents(), Lines{});
  EXPECT_EQ(engine.FindSystem<Hooks>(), nullptr);
}

TEST(FrameOrder, FreezingTimeInAFixedStepSkipsItsPhysicsAndTheRest) {
  Engine engine;
  Hooks hooks;
  engine.AddSystem(&hooks);
  auto* p = GameObject::Create("p")->AddComponent<Phases>();
  engine.Frame(1.0 / 30);
  TakeEvents();
  p->freezeInFixed = true;
  // Longer than the 0.04 s that gave two fixed steps above, so a lone FixedUpdate without
  // PhysicsStep shows that the freeze stopped the loop.
  engine.Frame(0.1);
  EXPECT_EQ(TakeEvents(), (Lines{"ReadInput", "FixedUpdate", "Update", "LateUpdate", "DeliverCallbacks", "Render",
                                 "Panels", "OnGUI", "EndFrame"}));
}

}  // namespace
}  // namespace tw
