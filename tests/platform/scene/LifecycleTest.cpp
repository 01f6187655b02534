/*
 * Checks which lifecycle callbacks a component receives, in what order and at what moment, as
 * objects and components are switched, added and destroyed. Recorder components write a line such
 * as "a.Awake" to a shared event list, and TakeEvents returns that list and empties it, so each
 * comparison covers only what happened since the previous one. Awake, OnEnable and OnDisable
 * arrive inside the call that causes them, whereas Start and the update callbacks need a frame.
 * The helper components change the active state or create objects from within their own callbacks,
 * to test the walks while they are under way.
 */
#include <gtest/gtest.h>

#include "platform/Recorder.h"
#include "platform/engine/Engine.h"

namespace tw {
namespace {

using test::Recorder;
using test::TakeEvents;
using Lines = std::vector<std::string>;

struct LifecycleTest : testing::Test {
  Engine engine;
  // The event list lives outside the fixture, so anything an earlier test left there is dropped
  // first.
  LifecycleTest() { TakeEvents(); }
  void Frame() { engine.Frame(0.02); }  // one fixed step a frame
};

TEST_F(LifecycleTest, AddedToAnActiveObject) {
  GameObject* o = GameObject::Create("o");
  // With true the Recorder also logs the callbacks of each frame. Without it the log stays short,
  // as in tests that expect only Start from a frame.
  o->AddComponent<Recorder>("a", true);
  EXPECT_EQ(TakeEvents(), (Lines{"a.Awake", "a.OnEnable"}));  // at once, before AddComponent returns
  Frame();
  EXPECT_EQ(TakeEvents(), (Lines{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  // Twice the length of one fixed step gives two FixedUpdate calls but a single Update and
  // LateUpdate. Start does not come again.
  engine.Frame(0.04);
  EXPECT_EQ(TakeEvents(), (Lines{"a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, QuitReachesEveryAwokenComponentInTheOrderTheyWereAdded) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Recorder>("first");
  a->AddComponent<Recorder>("second");
  // Returning to b after a makes the order of addition differ from a walk object by object, which
  // would give first, third, second.
  b->AddComponent<Recorder>("third");
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  off->AddComponent<Recorder>("never awoken");
  GameObject* gone = GameObject::Create("gone");
  gone->AddComponent<Recorder>("gone");
  Destroy(gone);
  // The frame lets the destruction finish, and the events up to here are dropped, so only those of
  // quitting are compared.
  Frame();
  TakeEvents();
  engine.NotifyQuit();
  EXPECT_EQ(TakeEvents(), (Lines{"first.OnApplicationQuit", "second.OnApplicationQuit", "third.OnApplicationQuit"}));
}

TEST_F(LifecycleTest, AddedToAnInactiveObjectWaitsForItsActivation) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* o = GameObject::Create("o", parent->transform());
  // The object's own flag is still on; the parent alone keeps it from waking.
  parent->SetActive(false);
  o->AddComponent<Recorder>("a");
  o->AddComponent<Recorder>("b");
  Frame();
  EXPECT_EQ(TakeEvents(), Lines{});
  o->SetActive(false);
  parent->SetActive(true);  // o itself is still off
  Frame();
  EXPECT_EQ(TakeEvents(), Lines{});
  o->SetActive(true);
  // Each component gets its Awake and OnEnable together before the next one is woken, so b is
  // still asleep while a's OnEnable runs.
  EXPECT_EQ(TakeEvents(), (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  Frame();
  EXPECT_EQ(TakeEvents(), (Lines{"a.Start", "b.Start"}));
  o->SetActive(false);
  EXPECT_EQ(TakeEvents(), (Lines{"a.OnDisable", "b.OnDisable"}));
  o->SetActive(true);  // Awake and Start run once only
  Frame();
  EXPECT_EQ(TakeEvents(), (Lines{"a.OnEnable", "b.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentReachesEveryActiveChild) {
  GameObject* root = GameObject::Create("root");
  root->AddComponent<Recorder>("root");
  GameObject* on = GameObject::Create("on", root->transform());
  on->AddComponent<Recorder>("on");
  GameObject* off = GameObject::Create("off", root->transform());
  off->AddComponent<Recorder>("off");
  // It was already woken and enabled when its Recorder was added, so it logs an OnDisable now,
  // which the next line drops.
  off->SetActive(false);
  TakeEvents();
  root->SetActive(false);
  // The object already off gets no second OnDisable, and it stays off when root returns because
  // its own flag is still cleared.
  EXPECT_EQ(TakeEvents(), (Lines{"root.OnDisable", "on.OnDisable"}));
  root->SetActive(true);
  EXPECT_EQ(TakeEvents(), (Lines{"root.OnEnable", "on.OnEnable"}));
  // Setting the active flag to what it is does nothing.
  root->SetActive(true);
  off->SetActive(false);
  EXPECT_EQ(TakeEvents(), Lines{});
}

/// Switches another hierarchy on or off from its own OnEnable / OnDisable.
class Switcher : public Component {
  TW_COMPONENT(Switcher)

 public:
  Handle<GameObject> other;
  // The check is needed even in a correct setup: AddComponent runs OnEnable before the caller has
  // had a chance to assign other.
  void OnEnable() override {
    if (other) other->SetActive(true);
  }
  void OnDisable() override {
    if (other) other->SetActive(false);
  }
};

// A walk started by a callback of another walk does its own objects and leaves the rest of the
// outer one as it was.
TEST_F(LifecycleTest, AWalkStartedFromACallbackLeavesTheOuterWalkWhole) {
  // root (a (a1 a2) b (b1)), other (o1 (o11) o2)
  auto make = [](const char* name, Transform* parent) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<Recorder>(name);
    return g;
  };
  GameObject* root = make("root", nullptr);
  GameObject* a = make("a", root->transform());
  make("a1", a->transform());
  make("a2", a->transform());
  GameObject* b = make("b", root->transform());
  make("b1", b->transform());
  GameObject* other = make("other", nullptr);
  GameObject* o1 = make("o1", other->transform());
  make("o11", o1->transform());
  make("o2", other->transform());
  // The Switcher sits between two Recorders on a, so the inner walk starts halfway through a's
  // components. "a-last" then shows whether the outer walk picks up where it stopped.
  a->AddComponent<Switcher>()->other = other;
  a->AddComponent<Recorder>("a-last");
  TakeEvents();
  root->SetActive(false);
  // The whole of other is finished inside the Switcher's callback; then the outer walk goes on
  // with a-last, a's children and b's branch.
  EXPECT_EQ(TakeEvents(),
            (Lines{"root.OnDisable", "a.OnDisable", "other.OnDisable", "o1.OnDisable", "o11.OnDisable", "o2.OnDisable",
                   "a-last.OnDisable", "a1.OnDisable", "a2.OnDisable", "b.OnDisable", "b1.OnDisable"}));
  root->SetActive(true);
  EXPECT_EQ(TakeEvents(),
            (Lines{"root.OnEnable", "a.OnEnable", "other.OnEnable", "o1.OnEnable", "o11.OnEnable", "o2.OnEnable",
                   "a-last.OnEnable", "a1.OnEnable", "a2.OnEnable", "b.OnEnable", "b1.OnEnable"}));
}

TEST_F(LifecycleTest, EnablingAndDisablingAComponent) {
  GameObject* o = GameObject::Create("o");
  auto* r = o->AddComponent<Recorder>("a", true);
  // The component is awake but its Start is still due. It is held back while the component is
  // disabled and comes in the first frame after it is enabled again.
  r->SetEnabled(false);  // before its first frame: no Start yet
  EXPECT_EQ(TakeEvents(), (Lines{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  Frame();
  EXPECT_EQ(TakeEvents(), Lines{});
  EXPECT_FALSE(r->Enabled());
  EXPECT_FALSE(r->IsActiveAndEnabled());
  r->SetEnabled(true);
  EXPECT_EQ(TakeEvents(), (Lines{"a.OnEnable"}));
  Frame();
  EXPECT_EQ(TakeEvents(), (Lines{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  r->SetEnabled(true);  // already on
  EXPECT_EQ(TakeEvents(), Lines{});

  // A component disabled on an inactive object stays quiet when the object comes back.
  o->SetActive(false);
  // The component already had its OnDisable when the object went off, so clearing its flag now
  // adds no second one.
  r->SetEnabled(false);
  EXPECT_EQ(TakeEvents(), (Lines{"a.OnDisable"}));
  o->SetActive(true);
  EXPECT_EQ(TakeEvents(), Lines{});
  r->SetEnabled(true);
  EXPECT_EQ(TakeEvents(), (Lines{"a.OnEnable"}));

  // The transform cannot be disabled.
  o->transform()->SetEnabled(false);
  EXPECT_TRUE(o->transform()->Enabled());
}

class SelfDisabling : public Component {
  TW_COMPONENT(SelfDisabling)

 public:
  int starts = 0, updates = 0;
  // Runs inside AddComponent, so the object is already off when that call returns and Start stays
  // due. Awake does not run again at the next activation, which is why the object can then stay
  // on.
  void Awake() override { gameObject()->SetActive(false); }
  void Start() override { ++starts; }
  void Update() override { ++updates; }
};

/// Switches its object off when enabled, once.
class OffSwitch : public Component {
  TW_COMPONENT(OffSwitch)

 public:
  bool used = false;
  // The event is logged before the check, so later activations show up too. The flag is set before
  // SetActive, so it is already in place when the nested OnDisable runs.
  void OnEnable() override {
    test::Events().push_back("switch.OnEnable");
    if (used) return;
    used = true;
    gameObject()->SetActive(false);
  }
  void OnDisable() override { test::Events().push_back("switch.OnDisable"); }
};

TEST_F(LifecycleTest, AnObjectSwitchedOffDuringItsActivationWakesTheRestLater) {
  GameObject* o = GameObject::Create("o");
  o->SetActive(false);
  o->AddComponent<OffSwitch>();
  o->AddComponent<Recorder>("later");
  // The first component switches the object off while the second is still waiting to be woken, so
  // the walk has to stop short of it.
  o->SetActive(true);
  EXPECT_FALSE(o->ActiveSelf());
  EXPECT_EQ(TakeEvents(), (Lines{"switch.OnEnable", "switch.OnDisable"}));  // "later" still asleep
  Frame();
  EXPECT_EQ(TakeEvents(), Lines{});
  o->SetActive(true);
  // The switch was woken the first time and only gets OnEnable; the Recorder has its very first
  // Awake here.
  EXPECT_EQ(TakeEvents(), (Lines{"switch.OnEnable", "later.Awake", "later.OnEnable"}));
}

class Spawner : public Component {
  TW_COMPONENT(Spawner)

 public:
  // Creates one object in the middle of an Update pass. Without the flag every frame would add
  // another.
  void Update() override {
    if (spawned) return;
    spawned = true;
    GameObject::Create("late")->AddComponent<Recorder>("late", true);
  }
  bool spawned = false;
};

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstFrameCallback) {
  GameObject* o = GameObject::Create("o");
  auto* s = o->AddComponent<SelfDisabling>();
  EXPECT_FALSE(o->ActiveSelf());
  Frame();
  EXPECT_EQ(s->starts, 0);
  o->SetActive(true);
  // Two frames tell the counters apart: Start runs once in total, Update once in each.
  Frame();
  Frame();
  EXPECT_EQ(s->starts, 1);
  EXPECT_EQ(s->updates, 2);

  // A component added during Update gets Start before any frame callback of its own.
  GameObject::Create("spawner")->AddComponent<Spawner>();
  TakeEvents();
  Frame();
  Lines seen = TakeEvents();
  // Stops the test here if events are missing, since the lines below index into the list.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], "late.Awake");
  EXPECT_EQ(seen[1], "late.OnEnable");
  EXPECT_EQ(seen[2], "late.Start");
  for (const auto& line : seen) EXPECT_NE(line, "late.Update");  // this frame's Update pass was under way
  engine.Frame(0.02);
  seen = TakeEvents();
  ASSERT_GE(seen.size(), 3u);
  // The frame opens with FixedUpdate, so the Start logged in the previous frame is not repeated.
  EXPECT_EQ(seen.front(), "late.FixedUpdate");
  EXPECT_EQ(Lines(seen.end() - 2, seen.end()), (Lines{"late.Update", "late.LateUpdate"}));
}

}  // namespace
}  // namespace tw
