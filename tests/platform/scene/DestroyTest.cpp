#include <gtest/gtest.h>

#include <functional>

#include "platform/Recorder.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace tw {
namespace {

using test::Recorder;
using test::TakeEvents;
using Lines = std::vector<std::string>;

/// Runs a function in its Update, then checks what is still there in its LateUpdate.
class Script : public Component {
  TW_COMPONENT(Script)

 public:
  std::function<void()> onUpdate, onLateUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

/// Counts its frees.
class Counted : public Component {
  TW_COMPONENT(Counted)

 public:
  static inline int freed = 0;
  ~Counted() override { ++freed; }
};

struct DestroyTest : testing::Test {
  Engine engine;
  DestroyTest() { TakeEvents(); }
  void Frame() { engine.Frame(1.0 / 30); }
};

TEST_F(DestroyTest, TakesEffectAtTheEndOfTheFrameAndEveryHandleReadsNone) {
  GameObject* target = GameObject::Create("target");
  auto* rec = target->AddComponent<Recorder>("target");
  GameObject* child = GameObject::Create("child", target->transform());
  child->AddComponent<Recorder>("child");
  GameObject* grandchild = GameObject::Create("grandchild", child->transform());
  Handle<GameObject> hTarget = target, hChild = child, hGrandchild = grandchild;
  Handle<Recorder> hRec = rec;
  Handle<Component> hBase = rec;
  Handle<Transform> hTransform = child->transform();
  Handle<Object> hObject = target;

  Frame();  // the Start calls
  bool sawTargetLate = false;
  auto* script = GameObject::Create("script")->AddComponent<Script>();
  script->onUpdate = [&] { Destroy(target); };
  script->onLateUpdate = [&] {
    sawTargetLate = hTarget && hChild && GameObject::Find("target") == target && !target->IsDestroyed();
    script->onUpdate = nullptr;
    script->onLateUpdate = nullptr;
  };
  TakeEvents();
  Frame();
  EXPECT_TRUE(sawTargetLate);  // still there for the rest of the frame
  EXPECT_EQ(TakeEvents(), (Lines{"target.OnDisable", "child.OnDisable", "target.OnDestroy", "child.OnDestroy"}));
  EXPECT_FALSE(hTarget);
  EXPECT_FALSE(hChild);
  EXPECT_FALSE(hGrandchild);
  EXPECT_FALSE(hRec);
  EXPECT_FALSE(hBase);
  EXPECT_FALSE(hTransform);
  EXPECT_FALSE(hObject);
  EXPECT_EQ(hRec.get(), nullptr);
  EXPECT_TRUE(hTarget == nullptr);
  EXPECT_EQ(GameObject::Find("target"), nullptr);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  for (const auto& o : engine.GetWorld().Objects()) EXPECT_NE(o->name, "grandchild");

  // Handles made from a gone handle, or copied after, still read none.
  Handle<Component> fromGone = hRec;
  Handle<Recorder> copied = hRec;
  EXPECT_FALSE(fromGone);
  EXPECT_FALSE(copied);
  Frame();
  EXPECT_FALSE(hTarget);
}

TEST_F(DestroyTest, AfterADelayInGameTime) {
  GameObject* o = GameObject::Create("timed");
  Handle<GameObject> h = o;
  Destroy(o, 0.5f);
  int frames = 0;
  while (h && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 15);  // 0.5 s of 1/30 s frames

  // The delay waits while the time scale is 0.
  GameObject* frozen = GameObject::Create("frozen");
  Handle<GameObject> hf = frozen;
  Destroy(frozen, 0.1f);
  Time::SetTimeScale(0);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(hf);
  Time::SetTimeScale(1);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(hf);

  // A destroy without delay still happens while the time scale is 0.
  Time::SetTimeScale(0);
  GameObject* now = GameObject::Create("now");
  Handle<GameObject> hn = now;
  Destroy(now);
  Frame();
  EXPECT_FALSE(hn);
}

TEST_F(DestroyTest, ChildrenAndComponents) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* keep = GameObject::Create("keep", parent->transform());
  GameObject* drop = GameObject::Create("drop", parent->transform());
  Destroy(drop);
  EXPECT_EQ(parent->transform()->ChildCount(), 2);  // not yet
  Frame();
  EXPECT_EQ(parent->transform()->ChildCount(), 1);
  EXPECT_EQ(parent->transform()->GetChild(0), keep->transform());

  auto* rec = keep->AddComponent<Recorder>("rec");
  auto* other = keep->AddComponent<Recorder>("other");
  Handle<Recorder> hRec = rec;
  Frame();
  TakeEvents();
  Destroy(rec);
  EXPECT_EQ(keep->GetComponent<Recorder>(), rec);
  Frame();
  EXPECT_EQ(TakeEvents(), (Lines{"rec.OnDisable", "rec.OnDestroy"}));
  EXPECT_FALSE(hRec);
  EXPECT_EQ(keep->GetComponent<Recorder>(), other);
  EXPECT_EQ(keep->Components().size(), 2u);  // the transform and other

  // Destroying twice, or an object and then its parent, is harmless.
  Destroy(keep);
  Destroy(keep);
  Destroy(parent);
  Destroy(static_cast<GameObject*>(nullptr));
  Frame();
  EXPECT_EQ(TakeEvents(), (Lines{"other.OnDisable", "other.OnDestroy"}));

  // The transform stays with its object.
  GameObject* solid = GameObject::Create("solid");
  LogCapture log;
  Destroy(solid->transform());
  Frame();
  EXPECT_TRUE(log.Has("Destroy: a transform cannot be removed from its object"));
  EXPECT_FALSE(solid->IsDestroyed());
}

/// Leaves something behind on its own object when destroyed.
class Mourner : public Component {
  TW_COMPONENT(Mourner)

 public:
  static inline Handle<GameObject> debris;
  static inline Handle<Recorder> wreath;
  void OnDestroy() override {
    debris = GameObject::Create("debris", transform());
    debris->AddComponent<Recorder>("debris");
    wreath = gameObject()->AddComponent<Recorder>("wreath");
  }
};

TEST_F(DestroyTest, WhatOnDestroyAddsToTheObjectGoesWithIt) {
  GameObject* o = GameObject::Create("mourned");
  o->AddComponent<Mourner>();
  Destroy(o);
  Frame();
  EXPECT_FALSE(Mourner::debris);
  EXPECT_FALSE(Mourner::wreath);
  EXPECT_EQ(TakeEvents(), (Lines{"debris.Awake", "debris.OnEnable", "wreath.Awake", "wreath.OnEnable",
                                 "wreath.OnDisable", "debris.OnDisable", "wreath.OnDestroy", "debris.OnDestroy"}));
  Frame();  // nothing left that points at the freed object
  Frame();
  EXPECT_EQ(TakeEvents(), Lines{});
}

/// Leaves a bare child behind when it goes.
class Shedder : public Component {
  TW_COMPONENT(Shedder)

 public:
  static inline Handle<GameObject> shard;
  void OnDestroy() override { shard = GameObject::Create("shard", transform()); }
};

// A child with nothing but its transform, made while its parent goes, goes with it.
TEST_F(DestroyTest, ABareChildMadeByOnDestroyGoesToo) {
  GameObject* o = GameObject::Create("tree");
  o->AddComponent<Shedder>();
  Destroy(o);
  Frame();
  EXPECT_FALSE(Shedder::shard);
  EXPECT_EQ(GameObject::Find("shard"), nullptr);
  Frame();
}

/// Destroys an object at once from its OnDestroy, and says how many Counted were freed by then.
class Wrecker : public Component {
  TW_COMPONENT(Wrecker)

 public:
  std::vector<Handle<GameObject>> targets;
  void OnDestroy() override {
    for (auto& t : targets) DestroyImmediate(t.get());
    test::Events().push_back("wrecker.OnDestroy, freed " + std::to_string(Counted::freed));
  }
};

// What the callbacks of a destroy destroy at once (an object of the dying hierarchy, another one)
// stays alive, in its lists, until that destroy is over; a component destroyed earlier in the
// frame stays in its object's list meanwhile, so the walk over that list finds the rest.
TEST_F(DestroyTest, WhatItsCallbacksDestroyAtOnceStaysAliveUntilTheDestroyIsOver) {
  GameObject* doomed = GameObject::Create("doomed");
  auto* wrecker = doomed->AddComponent<Wrecker>();
  auto* early = doomed->AddComponent<Recorder>("early");
  doomed->AddComponent<Recorder>("late");
  GameObject* kid = GameObject::Create("kid", doomed->transform());
  kid->AddComponent<Recorder>("kid");
  kid->AddComponent<Counted>();
  GameObject* bystander = GameObject::Create("bystander");
  bystander->AddComponent<Recorder>("bystander");
  wrecker->targets = {kid, bystander};
  Frame();
  TakeEvents();
  Counted::freed = 0;
  Destroy(early);
  Destroy(doomed);
  Frame();
  EXPECT_EQ(TakeEvents(),
            (Lines{"early.OnDisable", "early.OnDestroy", "late.OnDisable", "kid.OnDisable", "kid.OnDestroy",
                   "bystander.OnDisable", "bystander.OnDestroy", "wrecker.OnDestroy, freed 0", "late.OnDestroy"}));
  EXPECT_EQ(Counted::freed, 1);
  EXPECT_EQ(GameObject::Find("doomed"), nullptr);
  EXPECT_EQ(GameObject::Find("bystander"), nullptr);
  Frame();
  EXPECT_EQ(TakeEvents(), Lines{});
}

TEST_F(DestroyTest, NeverActiveObjectsGetNoCallbacks) {
  GameObject* o = GameObject::Create("sleeper");
  o->SetActive(false);
  o->AddComponent<Recorder>("sleeper");
  Destroy(o);
  Frame();
  EXPECT_EQ(TakeEvents(), Lines{});
}

TEST_F(DestroyTest, ImmediateDestroyForTools) {
  GameObject* o = GameObject::Create("tool");
  o->AddComponent<Recorder>("tool");
  Handle<GameObject> h = o;
  TakeEvents();
  DestroyImmediate(o);
  EXPECT_FALSE(h);
  EXPECT_EQ(TakeEvents(), (Lines{"tool.OnDisable", "tool.OnDestroy"}));
}

// A level replaced takes thousands of objects with it: they are gone from the world at the end of
// the frame and freed over the next frames, a few hundred a frame; a few objects are freed at once.
TEST_F(DestroyTest, ThousandsOfObjectsAreFreedOverTheNextFramesAndAFewAtOnce) {
  const auto make = [](int children) {
    GameObject* root = GameObject::Create("level");
    for (int i = 0; i < children; ++i) GameObject::Create("piece", root->transform())->AddComponent<Counted>();
    return root;
  };
  GameObject* small = make(10);
  Counted::freed = 0;
  Destroy(small);
  Frame();
  EXPECT_EQ(Counted::freed, 10);

  const size_t before = engine.GetWorld().Objects().size();
  GameObject* level = make(3000);
  Handle<GameObject> h = level;
  Counted::freed = 0;
  Destroy(level);
  Frame();
  EXPECT_FALSE(h);
  EXPECT_EQ(engine.GetWorld().Objects().size(), before);
  EXPECT_EQ(GameObject::Find("piece"), nullptr);
  EXPECT_LT(Counted::freed, 3000) << "not all in the frame that destroyed them";
  int frames = 0;
  while (Counted::freed < 3000 && frames < 100) {
    const int was = Counted::freed;
    Frame();
    ++frames;
    EXPECT_GT(Counted::freed, was);
  }
  EXPECT_EQ(Counted::freed, 3000);
  EXPECT_LE(frames, 12);
}

}  // namespace
}  // namespace tw
