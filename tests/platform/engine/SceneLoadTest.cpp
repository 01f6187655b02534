/*
 * Checks how scenes replace one another: a requested load waits for the end of the frame, while
 * LoadSceneNow acts at once. The fixture registers two scenes whose builders count their runs and
 * create one recording object each. Components with static members then show what survives a load,
 * what is destroyed, and what a handle reads afterwards.
 */
#include <gtest/gtest.h>

#include "platform/Recorder.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/time/Routine.h"

namespace tw {
namespace {

using test::Recorder;
using test::TakeEvents;
using Lines = std::vector<std::string>;

/// A controller reached through a static instance, as game singletons are.
class Keeper : public Component {
  TW_COMPONENT(Keeper)

 public:
  // A handle and not a plain pointer: once its object is destroyed it tests false, which the tests
  // rely on.
  static inline Handle<Keeper> instance;
  int loads = 0;
  int ticks = 0;
  void Awake() override { instance = this; }
  void Tick() { ++ticks; }
  void DeclareMethods(MethodList& m) override { m.Add("Tick", &Keeper::Tick, this); }
  Routine Count() {
    for (;;) {
      co_await NextFrame{};
      ++loads;
    }
  }
};

class Loader : public Component {
  TW_COMPONENT(Loader)

 public:
  std::string target;
  // Static, because the loader is destroyed with its scene before the test can read the answer.
  static inline bool sawSelfLate = false;
  void Update() override {
    // Asks in the middle of a frame; LateUpdate of the same object must still run afterwards.
    if (!target.empty()) SceneManager::LoadScene(target);
  }
  void LateUpdate() override { sawSelfLate = !target.empty(); }
};

struct SceneLoadTest : testing::Test {
  Engine engine;
  int builtA = 0, builtB = 0;
  SceneLoadTest() {
    // The event list is shared by all tests of the program, so what earlier ones left is dropped
    // here.
    TakeEvents();
    engine.RegisterScene("A", [this] {
      ++builtA;
      GameObject::Create("a-thing")->AddComponent<Recorder>("a");
    });
    engine.RegisterScene("B", [this] {
      ++builtB;
      GameObject::Create("b-thing")->AddComponent<Recorder>("b");
    });
  }
  void Frame() { engine.Frame(1.0 / 30); }
};

TEST_F(SceneLoadTest, LoadsAtTheEndOfTheFrameKeepingPersistentObjectsAndStatics) {
  ASSERT_TRUE(engine.LoadSceneNow("A"));
  EXPECT_EQ(engine.ActiveSceneName(), "A");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "A");

  GameObject* keep = GameObject::Create("keeper");
  auto* k = keep->AddComponent<Keeper>();
  GameObject* keptChild = GameObject::Create("kept child", keep->transform());
  // Marks only the parent; the child is kept because it hangs below it.
  keep->DontDestroyOnLoad();
  EXPECT_TRUE(keptChild->Persistent());
  k->StartRoutine(k->Count());
  // The interval equals the length of Frame(), so one tick is due per frame, as the two-frame
  // count below expects.
  k->InvokeRepeating("Tick", 0, 1.0f / 30);

  GameObject* nested = GameObject::Create("nested", GameObject::Find("a-thing")->transform());
  nested->DontDestroyOnLoad();  // moved to the root first
  EXPECT_EQ(nested->transform()->Parent(), nullptr);

  // Held across the load to show that the old scene's object is really gone, not merely impossible
  // to find by name.
  Handle<GameObject> aThing = GameObject::Find("a-thing");
  Loader::sawSelfLate = false;
  auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
  loader->target = "B";
  Frame();
  TakeEvents();
  EXPECT_TRUE(Loader::sawSelfLate);  // the old scene lived to the end of the frame
  EXPECT_EQ(engine.ActiveSceneName(), "B");
  EXPECT_EQ(builtB, 1);
  EXPECT_FALSE(aThing);
  EXPECT_EQ(GameObject::Find("loader"), nullptr);
  EXPECT_NE(GameObject::Find("b-thing"), nullptr);
  EXPECT_EQ(GameObject::Find("keeper"), keep);
  EXPECT_EQ(GameObject::Find("kept child"), keptChild);
  EXPECT_EQ(GameObject::Find("nested"), nested);
  EXPECT_EQ(Keeper::instance.get(), k);  // the static still points at the kept object

  // Its routine and scheduled calls go on in the new scene.
  int loads = k->loads, ticks = k->ticks;
  // Two frames, each resuming the routine once and ticking once, hence the + 2 on both counters.
  Frame();
  Frame();
  EXPECT_EQ(k->loads, loads + 2);
  EXPECT_EQ(k->ticks, ticks + 2);

  // A static that pointed into the old scene reads none.
  ASSERT_TRUE(engine.LoadSceneNow("A"));
  Keeper::instance = GameObject::Find("a-thing")->AddComponent<Keeper>();
  engine.LoadScene("B");
  EXPECT_EQ(engine.ActiveSceneName(), "A");  // not yet
  Frame();
  EXPECT_FALSE(Keeper::instance);
  // The static outlives the fixture, so it is cleared for whatever runs next.
  Keeper::instance = nullptr;
}

TEST_F(SceneLoadTest, ReloadingTheSameSceneBuildsItAfresh) {
  engine.LoadSceneNow("A");
  TakeEvents();
  engine.LoadScene("A");
  Frame();
  EXPECT_EQ(builtA, 2);
  // Start waits for the first frame after the build, so the old object's Start comes first, then
  // its removal, then the new object's Awake and OnEnable. The new Start is not in the list, as it
  // is due only in the next frame.
  EXPECT_EQ(TakeEvents(), (Lines{"a.Start", "a.OnDisable", "a.OnDestroy", "a.Awake", "a.OnEnable"}));
  int count = 0;
  for (const auto& o : engine.GetWorld().Objects())
    if (o->name == "a-thing") ++count;
  // Two builds but one object: the reload removed the first before adding the second.
  EXPECT_EQ(count, 1);
}

TEST_F(SceneLoadTest, UnknownScenesAreLogged) {
  LogCapture log;
  EXPECT_FALSE(engine.LoadSceneNow("Nowhere"));
  // LoadScene returns no result to check, so the bad name is looked for in the log after the frame
  // that would have loaded it.
  engine.LoadScene("Elsewhere");
  Frame();
  EXPECT_TRUE(log.Has("Scene 'Nowhere' is not registered"));
  EXPECT_TRUE(log.Has("Scene 'Elsewhere' is not registered"));
  EXPECT_TRUE(engine.HasScene("A"));
  EXPECT_FALSE(engine.HasScene("Nowhere"));
}

}  // namespace
}  // namespace tw
