// The engine keeps one list of components per frame callback. These cases change the lists
// from inside a phase and check that the frame rules still hold: Start before the first frame
// callback, no callback while disabled or inactive, at most one call per phase, destroys at
// the end of the frame (at once only for DestroyImmediate).
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/Recorder.h"
#include "platform/engine/Engine.h"

namespace tw {
namespace {

using test::Recorder;
using test::TakeEvents;
using Lines = std::vector<std::string>;

/// Runs `act` in its Update, then forgets it.
class Actor final : public Component {
  TW_COMPONENT(Actor)

 public:
  std::function<void()> act;
  void Update() override {
    if (auto f = std::move(act)) f();
    act = nullptr;
  }
};

/// Overrides only LateUpdate, through a base that overrides only Update.
class UpdatesBase : public Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
class LateToo final : public UpdatesBase {
  TW_COMPONENT(LateToo)

 public:
  int lates = 0;
  void LateUpdate() override { ++lates; }
};

/// Frame callbacks without a Start: counted, and what it saw in its first Update.
class NoStart final : public Component {
  TW_COMPONENT(NoStart)

 public:
  int updates = 0;
  int lates = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++lates; }
};

class PhaseListTest : public testing::Test {
 protected:
  PhaseListTest() { TakeEvents(); }
  Engine engine;
  void Frame() { engine.Frame(0.02); }  // one fixed step a frame
  size_t Listed(FramePhase p) {
    size_t n = 0;
    for (Component* c : engine.GetWorld().PhaseList(p)) n += c != nullptr;
    return n;
  }
  /// An Actor created first (so it runs before the recorders made after it), acting in frame 2.
  Actor* actor = GameObject::Create("actor")->AddComponent<Actor>();
};

TEST_F(PhaseListTest, OnlyOverriddenCallbacksOfEnabledActiveComponentsAreListed) {
  EXPECT_EQ(Recorder().FrameCallbacks(), 0b0111u);  // FixedUpdate, Update, LateUpdate; no OnGUI
  auto* late = GameObject::Create("late")->AddComponent<LateToo>();
  EXPECT_EQ(late->FrameCallbacks(), (1u << kUpdatePhase) | (1u << kLateUpdatePhase));
  EXPECT_EQ(Transform().FrameCallbacks(), 0u);
  Frame();
  EXPECT_EQ(late->updates, 1);
  EXPECT_EQ(late->lates, 1);

  // Many objects, most of them switched off or disabled: only the live ones are listed.
  const size_t base = Listed(kUpdatePhase);  // the actor and `late`
  EXPECT_EQ(base, 2u);
  GameObject* pool = GameObject::Create("pool");
  std::vector<Recorder*> recs;
  for (int i = 0; i < 30; ++i) recs.push_back(GameObject::Create("r", pool->transform())->AddComponent<Recorder>());
  EXPECT_EQ(Listed(kUpdatePhase), base + 30);
  EXPECT_EQ(Listed(kFixedUpdatePhase), 30u);
  pool->SetActive(false);
  recs[3]->gameObject()->SetActive(true);
  Frame();
  EXPECT_EQ(Listed(kUpdatePhase), base);
  pool->SetActive(true);
  for (int i = 0; i < 30; ++i)
    if (i % 10) recs[static_cast<size_t>(i)]->SetEnabled(false);
  Frame();
  EXPECT_EQ(Listed(kUpdatePhase), base + 3);
  EXPECT_EQ(Listed(kGuiPhase), 0u);
  late->gameObject()->SetActive(false);
  Frame();
  EXPECT_EQ(late->updates, 3);
  EXPECT_EQ(late->lates, 3);
}

TEST_F(PhaseListTest, ChangesMadeDuringAPhaseKeepTheFrameRules) {
  struct Case {
    const char* name;
    std::function<void(Recorder* target, GameObject* host)> act;
    Lines frame2;  // from the Update phase of frame 2 on
    Lines frame3;
  };
  const Case cases[] = {
      {"added during Update: Start and first callbacks next frame",
       [](Recorder*, GameObject* host) { host->AddComponent<Recorder>("new", true); },
       {"new.Awake", "new.OnEnable", "t.Update", "new.Start", "t.LateUpdate", "new.LateUpdate"},
       {"t.FixedUpdate", "new.FixedUpdate", "t.Update", "new.Update", "t.LateUpdate", "new.LateUpdate"}},
      {"disabled before its turn: no call until enabled",
       [](Recorder* t, GameObject*) { t->SetEnabled(false); },
       {"t.OnDisable"},
       {}},
      {"disabled and enabled again before its turn: called once",
       [](Recorder* t, GameObject*) {
         t->SetEnabled(false);
         t->SetEnabled(true);
       },
       {"t.OnDisable", "t.OnEnable", "t.Update", "t.LateUpdate"},
       {"t.FixedUpdate", "t.Update", "t.LateUpdate"}},
      {"object switched off and on again",
       [](Recorder* t, GameObject*) {
         t->gameObject()->SetActive(false);
         t->gameObject()->SetActive(true);
       },
       {"t.OnDisable", "t.OnEnable", "t.Update", "t.LateUpdate"},
       {"t.FixedUpdate", "t.Update", "t.LateUpdate"}},
      {"destroyed: still there until the end of the frame",
       [](Recorder* t, GameObject*) { Destroy(t->gameObject()); },
       {"t.Update", "t.LateUpdate", "t.OnDisable", "t.OnDestroy"},
       {}},
      {"destroyed at once: never reached again",
       [](Recorder* t, GameObject*) { DestroyImmediate(t->gameObject()); },
       {"t.OnDisable", "t.OnDestroy"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* host = GameObject::Create("host");
    auto* target = GameObject::Create("target")->AddComponent<Recorder>("t", true);
    Frame();
    TakeEvents();
    actor->act = [&] { c.act(target, host); };
    Frame();
    Lines got = TakeEvents();
    ASSERT_FALSE(got.empty());
    // The frame's fixed step ran before the actor's Update.
    if (got.front() == "t.FixedUpdate") got.erase(got.begin());
    EXPECT_EQ(got, c.frame2);
    Frame();
    EXPECT_EQ(TakeEvents(), c.frame3);
    DestroyImmediate(host);
    if (!c.frame3.empty()) DestroyImmediate(target->gameObject());
    TakeEvents();
  }
}

TEST_F(PhaseListTest, AComponentWithoutStartIsStartedWhereOneWithStartWouldBe) {
  EXPECT_TRUE(Recorder().OverridesStart());
  EXPECT_FALSE(NoStart().OverridesStart());
  EXPECT_FALSE(LateToo().OverridesStart());
  EXPECT_FALSE(Transform().OverridesStart());
  // Added during Update: its first callback is that frame's LateUpdate, as a Recorder's is.
  NoStart* added = nullptr;
  Recorder* twin = nullptr;
  actor->act = [&] {
    GameObject* o = GameObject::Create("o");
    added = o->AddComponent<NoStart>();
    twin = o->AddComponent<Recorder>("twin", true);
  };
  TakeEvents();
  Frame();
  ASSERT_TRUE(added && twin);
  EXPECT_EQ(TakeEvents(), (Lines{"twin.Awake", "twin.OnEnable", "twin.Start", "twin.LateUpdate"}));
  EXPECT_EQ(added->updates, 0);
  EXPECT_EQ(added->lates, 1);
  // Disabled before its first frame, then switched off and enabled: nothing until it is active.
  auto* idle = GameObject::Create("idle")->AddComponent<NoStart>();
  idle->SetEnabled(false);
  Frame();
  EXPECT_EQ(idle->updates + idle->lates, 0);
  idle->gameObject()->SetActive(false);
  idle->SetEnabled(true);
  Frame();
  EXPECT_EQ(idle->updates + idle->lates, 0);
  actor->act = [idle] { idle->gameObject()->SetActive(true); };
  Frame();
  EXPECT_EQ(idle->updates, 0);
  EXPECT_EQ(idle->lates, 1);
  Frame();
  EXPECT_EQ(idle->updates, 1);
  EXPECT_EQ(added->updates, 4);
  EXPECT_EQ(added->lates, 5);
}

TEST_F(PhaseListTest, AComponentEnabledLaterGetsStartBeforeItsFirstCallback) {
  auto* r = GameObject::Create("r")->AddComponent<Recorder>("r", true);
  r->SetEnabled(false);
  Frame();
  EXPECT_EQ(TakeEvents(), (Lines{"r.Awake", "r.OnEnable", "r.OnDisable"}));
  actor->act = [r] { r->SetEnabled(true); };
  Frame();
  EXPECT_EQ(TakeEvents(), (Lines{"r.OnEnable", "r.Start", "r.LateUpdate"}));
  Frame();
  EXPECT_EQ(TakeEvents(), (Lines{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

}  // namespace
}  // namespace tw
