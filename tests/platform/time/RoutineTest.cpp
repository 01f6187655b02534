/*
 * Runs coroutine routines owned by a Walker component through an Engine and checks when each step
 * happens. Routines and frame callbacks write to one shared event list, each line tagged with its
 * frame number, so a single comparison covers both order and timing. StartRoutine runs a routine
 * up to its first wait at once; later steps come during engine.Frame, between Update and
 * LateUpdate. A routine belongs to the component that started it and ends when that component
 * stops its routines, is destroyed, or has its object switched off.
 */
#include <gtest/gtest.h>

#include "platform/Recorder.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/time/Routine.h"

namespace tw {
namespace {

using test::Events;
using test::TakeEvents;
using Lines = std::vector<std::string>;

// Tags a line with the current frame, as in "walk@1"; steps taken before the first frame get "@0".
std::string Step(const std::string& what) { return what + "@" + std::to_string(Time::FrameCount()); }

class Walker : public Component {
  TW_COMPONENT(Walker)

 public:
  bool go = false;
  void Update() override { Events().push_back(Step("Update")); }
  void LateUpdate() override { Events().push_back(Step("LateUpdate")); }

  // The name is taken by value so that the coroutine keeps its own copy: the caller's string may
  // be gone by the time the routine resumes in a later frame.
  Routine Frames(std::string name, int n) {
    Events().push_back(Step(name + " begin"));
    for (int i = 0; i < n; ++i) {
      co_await NextFrame{};
      Events().push_back(Step(name));
    }
    Events().push_back(Step(name + " end"));
  }
  Routine Seconds(double s) {
    co_await WaitForSeconds{s};
    Events().push_back(Step("waited"));
  }
  Routine Realtime(double s) {
    co_await WaitForSecondsRealtime{s};
    Events().push_back(Step("real"));
  }
  Routine Until() {
    // The lambda reads `go` through `this` whenever it is checked, so a test can set the flag
    // after the routine has started.
    co_await WaitUntil{[this] { return go; }};
    Events().push_back(Step("until"));
  }
  Routine Child(int n) {
    Events().push_back(Step("child begin"));
    for (int i = 0; i < n; ++i) co_await NextFrame{};
    Events().push_back(Step("child end"));
  }
  Routine Parent(int childFrames) {
    Events().push_back(Step("parent begin"));
    co_await Child(childFrames);
    Events().push_back(Step("parent after child"));
    co_await Child(0);
    Events().push_back(Step("parent end"));
  }
  Routine Forever(std::string name) {
    for (;;) {
      Events().push_back(Step(name));
      co_await NextFrame{};
    }
  }
  /// Starts a routine on `other` from its own first step, then goes on as `name`.
  Routine Spawner(Walker* other, std::string name) {
    // The new routine belongs to `other`, not to this walker, so it stops with the routines of
    // `other`.
    other->StartRoutine(other->Forever(name + " spawned"));
    co_await Forever(name);
  }
  Routine Fails() {
    // Waiting first makes the exception come out of a frame's resumption rather than out of
    // StartRoutine.
    co_await NextFrame{};
    throw std::runtime_error("broken step");
  }
};

struct RoutineTest : testing::Test {
  Engine engine;
  Walker* w = nullptr;
  RoutineTest() {
    // Drops events left in the shared list so that the first comparison sees this test's lines
    // alone.
    TakeEvents();
    w = GameObject::Create("walker")->AddComponent<Walker>();
  }
  void Frame() { engine.Frame(1.0 / 30); }
  /// Only the routine lines, without the frame callbacks.
  Lines Steps() {
    Lines out;
    // rfind with position 0 matches at the start of the line only, so this is a prefix test. A
    // routine whose name begins with "Update" or "LateUpdate" would be dropped as well.
    for (auto& e : TakeEvents())
      if (e.rfind("Update", 0) != 0 && e.rfind("LateUpdate", 0) != 0) out.push_back(e);
    return out;
  }
};

TEST_F(RoutineTest, FirstStepAtOnceThenOncePerFrameAfterUpdate) {
  RoutineHandle h = w->StartRoutine(w->Frames("walk", 2));
  EXPECT_EQ(TakeEvents(), (Lines{"walk begin@0"}));
  EXPECT_TRUE(h.Running());
  Frame();
  EXPECT_EQ(TakeEvents(), (Lines{"Update@1", "walk@1", "LateUpdate@1"}));
  Frame();
  EXPECT_EQ(TakeEvents(), (Lines{"Update@2", "walk@2", "walk end@2", "LateUpdate@2"}));
  EXPECT_FALSE(h.Running());
  Frame();
  EXPECT_EQ(Steps(), Lines{});
  EXPECT_EQ(engine.GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, WaitsForGameSecondsFrozenAtTimeScaleZero) {
  w->StartRoutine(w->Seconds(0.5));
  w->StartRoutine(w->Realtime(0.5));
  for (int i = 0; i < 10; ++i) Frame();
  Time::SetTimeScale(0);
  for (int i = 0; i < 20; ++i) Frame();
  // The real-time wait ended at frame 15; the game-time one is frozen at a third of a second.
  EXPECT_EQ(Steps(), (Lines{"real@15"}));
  Time::SetTimeScale(1);
  // Ten moving frames made 1/3 s; the missing 1/6 s takes five more, so with the 20 frozen frames
  // between, the wait ends in frame 35.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Steps(), (Lines{"waited@35"}));

  // Frames go on for NextFrame routines while time is frozen.
  Time::SetTimeScale(0);
  w->StartRoutine(w->Frames("frozen", 2));
  Frame();
  Frame();
  EXPECT_EQ(Steps(), (Lines{"frozen begin@35", "frozen@36", "frozen@37", "frozen end@37"}));
}

TEST_F(RoutineTest, WaitsUntilAConditionHolds) {
  w->StartRoutine(w->Until());
  Frame();
  Frame();
  EXPECT_EQ(Steps(), Lines{});
  w->go = true;
  Frame();
  EXPECT_EQ(Steps(), (Lines{"until@3"}));
}

TEST_F(RoutineTest, ChildRoutinesRunToTheirEndFirst) {
  w->StartRoutine(w->Parent(2));
  EXPECT_EQ(Steps(), (Lines{"parent begin@0", "child begin@0"}));
  Frame();
  EXPECT_EQ(Steps(), Lines{});
  Frame();
  // A child that ends in its first step lets the parent go on at once.
  EXPECT_EQ(Steps(), (Lines{"child end@2", "parent after child@2", "child begin@2", "child end@2", "parent end@2"}));
}

TEST_F(RoutineTest, StopOneOrAll) {
  RoutineHandle a = w->StartRoutine(w->Forever("a"));
  RoutineHandle b = w->StartRoutine(w->Forever("b"));
  EXPECT_NE(a.Id(), b.Id());
  Frame();
  EXPECT_EQ(Steps(), (Lines{"a@0", "b@0", "a@1", "b@1"}));
  w->StopRoutine(a);
  EXPECT_FALSE(a.Running());
  EXPECT_TRUE(b.Running());
  Frame();
  EXPECT_EQ(Steps(), (Lines{"b@2"}));
  // Stopped while the parent waits inside its child. The child alone would need five more frames,
  // so the count of 0 below shows that both were ended and did not merely run out.
  w->StartRoutine(w->Parent(5));
  w->StopAllRoutines();
  Frame();
  EXPECT_EQ(Steps(), (Lines{"parent begin@2", "child begin@2"}));
  EXPECT_EQ(engine.GetRoutines().Count(), 0u);
  w->StopRoutine(RoutineHandle{});  // none: harmless
  EXPECT_TRUE(RoutineHandle{}.IsNone());
}

TEST_F(RoutineTest, StoppingAComponentsRoutinesEndsExactlyItsOwn) {
  // Routines of several components started in turn, one from inside another's first step, some
  // ending on their own and one stopped by handle before its component's are stopped.
  GameObject* pair = GameObject::Create("pair");
  Walker* a = GameObject::Create("a")->AddComponent<Walker>();
  Walker* b = pair->AddComponent<Walker>();
  Walker* c = pair->AddComponent<Walker>();
  std::vector<std::pair<Walker*, RoutineHandle>> forever;
  for (int round = 0; round < 3; ++round)
    for (Walker* x : {a, b, c, w}) {
      const std::string name = x->gameObject()->name + std::to_string(round);
      forever.push_back({x, x->StartRoutine(x->Forever(name))});
      // The short routine of round 0 ends in its first step, that of round 1 in frame 1 and that
      // of round 2 in frame 2, so the two frames below finish them all.
      x->StartRoutine(x->Frames(name + "short", round));
    }
  w->StartRoutine(w->Spawner(c, "s"));
  a->StopRoutine(forever[0].second);
  Frame();
  Frame();
  TakeEvents();

  const auto running = [&](Walker* x) {
    int n = 0;
    // Adds 1 for each routine of `x` still running. The routine begun by the Spawner is not in
    // `forever` and so is not counted; its lines and the engine's count show it instead.
    for (auto& [owner, h] : forever) n += owner == x && h.Running();
    return n;
  };
  a->StopAllRoutines();
  EXPECT_EQ(running(a), 0);
  EXPECT_EQ(running(b), 3);
  EXPECT_EQ(running(c), 3);
  EXPECT_EQ(running(w), 3);
  Frame();
  // Steps come in starting order. The "pair" lines are doubled because b and c sit on the same
  // object and take their names from it.
  EXPECT_EQ(Steps(), (Lines{"pair0@3", "pair0@3", "walker0@3", "pair1@3", "pair1@3", "walker1@3", "pair2@3", "pair2@3",
                            "walker2@3", "s@3", "s spawned@3"}));
  // Switched off, an object stops the routines of each of its components (the spawned one too).
  pair->SetActive(false);
  EXPECT_EQ(running(b) + running(c), 0);
  EXPECT_EQ(running(w), 3);
  Frame();
  EXPECT_EQ(Steps(), (Lines{"walker0@4", "walker1@4", "walker2@4", "s@4"}));
  // Three of the walker's own and the Spawner; the Forever that the Spawner awaits does not count
  // separately.
  EXPECT_EQ(engine.GetRoutines().Count(), 4u);
}

TEST_F(RoutineTest, EndsWhenItsObjectIsDeactivatedOrDestroyed) {
  RoutineHandle h = w->StartRoutine(w->Forever("x"));
  Frame();
  w->gameObject()->SetActive(false);
  EXPECT_FALSE(h.Running());
  Frame();
  w->gameObject()->SetActive(true);  // it does not come back
  Frame();
  EXPECT_EQ(Steps(), (Lines{"x@0", "x@1"}));

  // Deactivating a parent ends its children's routines too.
  GameObject* parent = GameObject::Create("parent");
  w->transform()->SetParent(parent->transform());
  w->StartRoutine(w->Forever("y"));
  parent->SetActive(false);
  Frame();
  parent->SetActive(true);

  // Destroyed: the routine runs to the end of the frame, then never again.
  w->StartRoutine(w->Forever("z"));
  // The component is gone after the next frame, so `w` must not be used from there on; the rest of
  // the test makes new walkers.
  Destroy(w->gameObject());
  Frame();
  Frame();
  EXPECT_EQ(Steps(), (Lines{"y@3", "z@4", "z@5"}));
  EXPECT_EQ(engine.GetRoutines().Count(), 0u);

  // Only the routines of the destroyed component end.
  Walker* a = GameObject::Create("a")->AddComponent<Walker>();
  Walker* b = a->gameObject()->AddComponent<Walker>();
  a->StartRoutine(a->Forever("a"));
  b->StartRoutine(b->Forever("b"));
  Destroy(a);
  Frame();
  Frame();
  // Clears frames 7 and 8, so that the check sees frame 9 alone, well after `a` was destroyed.
  TakeEvents();
  Frame();
  EXPECT_EQ(Steps(), (Lines{"b@9"}));
  EXPECT_EQ(engine.GetRoutines().Count(), 1u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObjectAndExceptionsAreLogged) {
  LogCapture log;
  w->gameObject()->SetActive(false);
  RoutineHandle h = w->StartRoutine(w->Forever("never"));
  EXPECT_TRUE(h.IsNone());
  EXPECT_TRUE(log.Has("Routine not started: walker is inactive"));
  w->gameObject()->SetActive(true);
  TakeEvents();

  RoutineHandle f = w->StartRoutine(w->Fails());
  // The exception must stay inside the engine: if it left Frame, the test would fail here.
  Frame();
  EXPECT_TRUE(log.Has("Routine ended by an exception: broken step"));
  EXPECT_FALSE(f.Running());
}

}  // namespace
}  // namespace tw
