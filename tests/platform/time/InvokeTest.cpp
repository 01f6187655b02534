/*
 * Schedules calls by operation name on a Caller and runs an Engine frame by frame to see in which
 * frames they happen. Each operation notes Time::FrameCount(), so the expected lists are frame
 * numbers counted from the start of the test. Delays run in game time, which stands still at time
 * scale 0 while the frame count goes on.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace tw {
namespace {

/// Notes the frame in which each of its operations ran.
class Caller : public Component {
  TW_COMPONENT(Caller)

 public:
  std::vector<int64_t> fired, ticked, chained;
  void Fire() { fired.push_back(Time::FrameCount()); }
  void Tick() { ticked.push_back(Time::FrameCount()); }
  void Chain() {
    chained.push_back(Time::FrameCount());
    Invoke("Fire", 0);  // scheduled from a scheduled call: runs in a later pass
  }
  void Quit() {
    CancelInvoke();
    gameObject()->SetActive(false);
  }
  // Ties the names passed to Invoke to the member functions; a name not added here is logged as
  // unknown, as the Jump test shows.
  void DeclareMethods(MethodList& m) override {
    m.Add("Fire", &Caller::Fire, this);
    m.Add("Tick", &Caller::Tick, this);
    m.Add("Chain", &Caller::Chain, this);
    m.Add("Quit", &Caller::Quit, this);
  }
};

struct InvokeTest : testing::Test {
  Engine engine;
  Caller* c = nullptr;
  InvokeTest() { c = GameObject::Create("caller")->AddComponent<Caller>(); }
  // Three frames make 0.1 s, so the delays in tenths of a second used below end on whole frames.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 30);
  }
};

TEST_F(InvokeTest, RunsAfterItsDelayInGameTime) {
  c->Invoke("Fire", 0.5f);
  EXPECT_TRUE(c->IsInvoking("Fire"));
  EXPECT_FALSE(c->IsInvoking("Tick"));
  Frames(30);
  EXPECT_EQ(c->fired, (std::vector<int64_t>{15}));  // 0.5 s at 30 frames a second
  EXPECT_FALSE(c->IsInvoking("Fire"));

  c->Invoke("Fire", 0);  // no delay: later in this frame
  Frames(1);
  EXPECT_EQ(c->fired.back(), 31);

  // Scheduled after frame 31: 0.1 s is 3 frames, so the first run is in frame 34, then one every 6
  // frames. The next would be 64, past the last frame, 61.
  c->InvokeRepeating("Tick", 0.1f, 0.2f);
  Frames(30);
  EXPECT_EQ(c->ticked, (std::vector<int64_t>{34, 40, 46, 52, 58}));
  EXPECT_TRUE(c->IsInvoking("Tick"));
}

TEST_F(InvokeTest, WaitsWhileTheTimeScaleIsZero) {
  c->Invoke("Fire", 0.1f);
  Time::SetTimeScale(0);
  Frames(20);
  EXPECT_TRUE(c->fired.empty());
  c->Invoke("Tick", 0);  // even without delay
  Frames(5);
  EXPECT_TRUE(c->ticked.empty());
  Time::SetTimeScale(1);
  // 25 frozen frames have passed. Tick, already due, runs in frame 26, the first that moves game
  // time; Fire still needs its full 3 frames and runs in 28.
  Frames(3);
  EXPECT_EQ(c->fired, (std::vector<int64_t>{28}));
  EXPECT_EQ(c->ticked, (std::vector<int64_t>{26}));
}

TEST_F(InvokeTest, CancelInvokeCancelsAll) {
  c->Invoke("Fire", 0.1f);
  c->InvokeRepeating("Tick", 0, 0.1f);
  c->Invoke("Chain", 0.2f);
  Frames(1);
  c->CancelInvoke();
  EXPECT_FALSE(c->IsInvoking("Fire"));
  EXPECT_FALSE(c->IsInvoking("Tick"));
  EXPECT_FALSE(c->IsInvoking("Chain"));
  Frames(30);
  EXPECT_TRUE(c->fired.empty());
  EXPECT_EQ(c->ticked.size(), 1u);
  EXPECT_TRUE(c->chained.empty());

  // Cancelling one operation leaves the others.
  c->Invoke("Fire", 0.1f);
  c->Invoke("Tick", 0.1f);
  c->CancelInvoke("Tick");
  Frames(5);
  EXPECT_EQ(c->fired.size(), 1u);
  EXPECT_EQ(c->ticked.size(), 1u);

  // A call may cancel the rest from inside, and one may schedule another.
  c->InvokeRepeating("Tick", 0, 0.01f);
  // Tick, scheduled first, runs once more before Quit cancels its repeats, which makes 2 in all.
  c->Invoke("Quit", 0);
  c->Invoke("Fire", 0);
  Frames(3);
  EXPECT_EQ(c->ticked.size(), 2u);
  c->gameObject()->SetActive(true);
  c->Invoke("Chain", 0);
  Frames(1);
  EXPECT_EQ(c->chained.size(), 1u);
  // Fire, scheduled by Chain in the frame before, has to run in this one; had it run in Chain's
  // own frame, the last entry would be one frame behind.
  Frames(1);
  EXPECT_EQ(c->fired.back(), Time::FrameCount());
}

TEST_F(InvokeTest, CallsVanishWithTheirOwner) {
  Caller* other = GameObject::Create("other")->AddComponent<Caller>();
  Caller* sibling = c->gameObject()->AddComponent<Caller>();
  c->Invoke("Fire", 0.1f);
  other->Invoke("Fire", 0.1f);
  sibling->Invoke("Fire", 0.1f);
  Destroy(c->gameObject());  // with its object
  Destroy(other);            // the component alone
  LogCapture log;
  // Long enough to pass frame 3, when the calls would have been due.
  Frames(10);
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_EQ(engine.GetScheduler().Count(), 0u);
}

TEST_F(InvokeTest, AnUnknownOperationIsLogged) {
  LogCapture log;
  c->Invoke("Jump", 0);
  Frames(1);
  EXPECT_TRUE(log.Has("Invoke: Caller on caller has no operation Jump"));
}

}  // namespace
}  // namespace tw
