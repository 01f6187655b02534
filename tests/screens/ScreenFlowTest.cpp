// The screen flow of the shipped scene, driven through its real screens with the scriptable ad
// network: won and lost attempts with and without advertisements, the continue offer and its
// countdown, RETRY, NEXT and the touches, the tutorial hints and the analytics of each attempt.
#include <gtest/gtest.h>

#include <string>

#include "RunEnvironment.h"
#include "ads/AdTimer.h"
#include "ads/AdsDisplay.h"
#include "core/GameManager.h"
#include "game/GameScene.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/math/NumberText.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Services.h"
#include "platform/services/TestAdNetwork.h"
#include "platform/services/TestEventAnalytics.h"
#include "platform/services/TestProgressionAnalytics.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "screens/UI_Objs.h"

namespace {

using Ads::AdsDisplay;
using tw::AdKind;
using Strings = std::vector<std::string>;

// Plays the game through whole engine frames and checks what the player would see, what the
// advertisement double was asked for and what the analytics doubles recorded. A test calls Load
// for a clean start, RunFor to get moving with a held touch, then forces a win or a loss and steps
// Frames to the moment of interest. Frames last a thirtieth of a second, so frame counts serve as
// timings: 45 are 1.5 s. State is read through GameManager::instance and the current screen, both
// of which a level change or restart can replace, so pointers to them should be fetched again
// afterwards.
class ScreenFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    tw::ServiceSettings s = tw::ServiceSettings::Defaults();
    s.connectionProbeUrl = "";  // no probe: every event says "0"
    s.adConfigUrl = "";         // refused at once, nothing leaves the machine
    tw::Services::SetSettings(s);
    // Kept because SetReady and UnitOf must name the same ad units the services were given.
    settings = s;
    engine.AddSystem(&input);
    tw::Time::SetFixedDeltaTime(kGameFixedStep);
    // The time scale is global and several tests freeze it, so it is set to 1 both before and
    // after each test.
    tw::Time::SetTimeScale(1);
  }
  void TearDown() override { tw::Time::SetTimeScale(1); }

  /// The shipped scene at `level`, the ad network initialised, the wanted kinds loaded.
  void Load(int level, bool interstitial = false, bool rewarded = false) {
    GameSceneOptions options;
    options.level = level;
    // The options are captured by copy because the builder is stored under the scene's name and
    // can outlive this call.
    engine.RegisterScene("Game", [options] { BuildGameScene(options); });
    engine.LoadSceneNow("Game");
    Frames(1);
    // Sent after a first frame, once the scene exists to hear it, and followed by two frames to
    // let the answer settle before any advertisement is made ready.
    d->ads.SendInitialized();
    Frames(2);
    SetReady(interstitial, rewarded);
    // Comes last, so tests count only what happens after loading. The progression events are not
    // cleared, which is why tests compare those with an earlier size.
    d->analytics.Clear();
    d->ads.ClearCalls();
  }
  // Sets both kinds each time, so passing false also withdraws an advertisement left ready by an
  // earlier round of the same test.
  void SetReady(bool interstitial, bool rewarded) {
    d->ads.SetReady(AdKind::Interstitial, settings.interstitialAdUnit, interstitial);
    d->ads.SetReady(AdKind::Rewarded, settings.rewardedAdUnit, rewarded);
  }
  // Steps real time by n / 30 seconds. Game time follows the time scale, so it stands still in a
  // frozen game although the frames go on.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 30);
  }
  // Only queues the event; a following frame has to run before the game can react. A lift must
  // carry the same finger number as its press.
  void Touch(bool down, int finger = 0) {
    tw::InputEvent e;
    e.kind = down ? tw::InputEvent::Kind::TouchDown : tw::InputEvent::Kind::TouchUp;
    e.id = finger;
    e.position = {270, 480};
    tw::Input::Queue(e);
  }
  /// Starts the run with a held touch and lets it go on for a while.
  void RunFor(int frames) {
    Touch(true);
    Frames(frames);
    // A failed ASSERT leaves only this helper, not the test that called it. The touch is still
    // held on return, so tests that need it up lift it themselves.
    ASSERT_EQ(Gm().Moving, 2) << "running";
  }
  /// A fall off the road, handled by the next frame.
  void Lose() {
    // Forces the loss instead of playing up to it, so that it falls on a known frame. The frame
    // run here counts towards the 1.5 s before the next panel.
    Gm().hpLeft = -1;
    Gm().ObstacleHit(1);
    Frames(1);
    ASSERT_EQ(Gm().GameOver, 20);
  }
  // Needs a loaded scene: the instance is dereferenced unchecked, so tests assert it first after a
  // level change.
  static GameManager& Gm() { return *GameManager::instance; }
  // Gives null when no screen is up. The pointer is plain, so it must not be used after the screen
  // has been destroyed.
  static UI_Objs* Screen() {
    tw::GameObject* g = Gm().UI_canvas.get();
    return g ? g->GetComponent<UI_Objs>() : nullptr;
  }
  // An empty handle counts as not shown. Only the panel's own flag is read, not whether its
  // parents are active.
  static bool Shown(const tw::Handle<tw::GameObject>& panel) { return panel && panel->ActiveSelf(); }
  std::string UnitOf(AdKind kind) const {
    return kind == AdKind::Interstitial ? settings.interstitialAdUnit : settings.rewardedAdUnit;
  }
  int Named(const std::string& event) const { return static_cast<int>(d->analytics.EventsNamed(event).size()); }

  tw::test::RunEnvironment env;
  tw::ServiceSettings settings;
  // Points into env, so env has to be declared before it.
  tw::Services::TestDoubles* d = &env.Doubles();
  tw::Engine engine;
  tw::InputSystem input;
};

// Runs the same win twice. Without an advertisement the panel is up in the next frame; with one it
// must stay hidden until the network reports the close.
TEST_F(ScreenFlow, AWinShowsTheInterstitialWhenOneIsLoadedThenTheCompleteScreen) {
  for (const bool loaded : {false, true}) {
    SCOPED_TRACE(loaded ? "an interstitial is loaded" : "none is loaded");
    Load(2, loaded);
    RunFor(60);
    Touch(false);
    // Capturing starts before the win so that the message logged on asking for the interstitial is
    // caught.
    tw::LogCapture log;
    Gm().SetWin();
    Frames(1);
    UI_Objs* s = Screen();
    ASSERT_TRUE(s);
    EXPECT_EQ(log.Has("Interstitial completed"), loaded);
    EXPECT_EQ(d->ads.CallsNamed("ShowInterstitial").size(), loaded ? 1u : 0u);
    EXPECT_EQ(Shown(s->uComplete), !loaded) << "with an interstitial the panel waits for its close";
    if (loaded) {
      d->ads.SendDisplayed(AdKind::Interstitial, UnitOf(AdKind::Interstitial), "Completed");
      d->ads.SendHidden(AdKind::Interstitial, UnitOf(AdKind::Interstitial), "Completed");
      Frames(2);
      EXPECT_FALSE(Shown(s->uComplete));
      // Two frames after the close are 0.067 s and still too early; five are 0.167 s and past the
      // delay.
      Frames(3);  // 0.1 s after the close
      EXPECT_TRUE(Shown(s->uComplete));
      EXPECT_EQ(Named("video_ads_watch"), 1);
    }
    EXPECT_TRUE(Shown(s->BlackRibbon));
    EXPECT_EQ(Named("video_ads_started"), loaded ? 1 : 0);
    EXPECT_EQ(Gm().Level, 2);
    // The complete screen stays until NEXT.
    Frames(120);
    // Four seconds later the very same screen object is still up, so nothing moved on by itself.
    ASSERT_EQ(Screen(), s);
    EXPECT_EQ(Gm().Level, 2);
  }
}

TEST_F(ScreenFlow, NextWaitsForEveryTouchToLift) {
  Load(2);
  RunFor(60);
  Gm().SetWin();
  Frames(1);
  Touch(true, 1);  // a second finger joins the held one
  Frames(1);
  // A loaded level brings a new manager, so a changed instance id is the sign that the level
  // changed.
  const uint64_t first = Gm().InstanceId();
  Screen()->NextLvl();
  Screen()->NextLvl();  // a second press changes nothing
  Frames(10);
  EXPECT_EQ(Gm().InstanceId(), first);
  // Finger 0 has been down since RunFor and finger 1 joined later; lifting either one alone must
  // not release the level change.
  Touch(false, 0);
  Frames(10);
  EXPECT_EQ(Gm().InstanceId(), first) << "one finger is still down";
  Touch(false, 1);
  Frames(3);
  ASSERT_TRUE(GameManager::instance);
  EXPECT_NE(Gm().InstanceId(), first) << "the next level was loaded";
  EXPECT_EQ(Gm().Moving, -1) << "no touch carried into the next level: it waits at its start";
  Frames(30);
  EXPECT_EQ(Gm().Moving, -1);
}

TEST_F(ScreenFlow, ALossWithoutAnOfferShowsTheFailedScreenAndRestartsOnce) {
  struct Case {
    const char* name;
    bool rewardedLoaded;
    bool rewardGranted;
  };
  for (const Case c :
       {Case{"no rewarded advertisement", false, false}, Case{"a continue already granted", true, true}}) {
    SCOPED_TRACE(c.name);
    Load(2, false, c.rewardedLoaded);
    RunFor(60);
    // Set after loading and before the loss, so the loss finds a continue already used and makes
    // no offer even though an advertisement is ready.
    if (c.rewardGranted) AdsDisplay::instance->rewardCount = 1;
    tw::LogCapture log;
    Lose();
    UI_Objs* s = Screen();
    // With the frame inside Lose this makes 45 frames, exactly 1.5 s; the two that follow step
    // past it.
    Frames(44);
    EXPECT_FALSE(Shown(s->uFailed)) << "not before 1.5 s";
    Frames(2);
    EXPECT_TRUE(Shown(s->uFailed));
    EXPECT_FALSE(Shown(s->uAd));
    // The event is expected even with no advertisement loaded, but not once a continue has been
    // granted.
    EXPECT_EQ(Named("video_ads_available"), c.rewardGranted ? 0 : 1);
    EXPECT_TRUE(d->ads.CallsNamed("ShowRewardedAd").empty());
    int waited = 0;
    // Counts the frames until the level restarts by itself. The bound of 200 turns a missing
    // restart into a failure instead of an endless loop.
    for (; waited < 200 && Gm().GameOver != 0; ++waited) Frames(1);
    EXPECT_EQ(Gm().GameOver, 0);
    EXPECT_NEAR(waited, Gm().FailedEnd_Duration * 30, 2) << "restarted FailedEnd_Duration later";
    int resets = 0;
    // The comparison adds 1 for each matching line, so a second restart would show up as 2.
    for (const auto& l : log.Lines()) resets += l.text == "LvlRes";
    EXPECT_EQ(resets, 1);
  }
}

TEST_F(ScreenFlow, RetryResetsTheLevelOnce) {
  Load(2);
  RunFor(60);
  Lose();
  Frames(50);
  ASSERT_TRUE(Shown(Screen()->uFailed));
  // Cleared after the failed screen is up, so the level_start counted below can only come from the
  // retry.
  d->analytics.Clear();
  const size_t starts = d->progression.Events().size();
  tw::LogCapture log;
  Screen()->LvlReset();  // the RETRY control
  // Leaves room for a second reset to appear after the one that was asked for.
  Frames(40);
  int resets = 0;
  for (const auto& l : log.Lines()) resets += l.text == "LvlRes";
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(Named("level_start"), 1);
  EXPECT_EQ(d->progression.Events().size(), starts + 1);
}

TEST_F(ScreenFlow, TheContinueOfferAndItsEndings) {
  // Accepting the offer and how the rewarded advertisement ends; then the countdown's expiry.
  struct Case {
    const char* name;
    std::vector<tw::AdEvent> ending;  // empty: the offer is left to run out
    bool interstitialLoaded;
    bool continues;
  };
  // In these cases every ending of the rewarded advertisement continues the run, even a close
  // without a reward or a failure to display. Letting the offer expire resets the level instead.
  const Case cases[] = {
      {"watched: reward then close", {tw::AdEvent::RewardReceived, tw::AdEvent::Hidden}, false, true},
      {"closed early", {tw::AdEvent::Hidden}, false, true},
      {"failed to display", {tw::AdEvent::DisplayFailed}, false, true},
      {"the countdown runs out, no interstitial", {}, false, false},
      {"the countdown runs out, an interstitial", {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(2, c.interstitialLoaded, true);
    RunFor(90);
    Touch(false);
    Lose();
    UI_Objs* s = Screen();
    // With the frame in Lose this is 47 frames, two past 1.5 s. The offer has only just begun,
    // which is why the ring must be slightly below full.
    Frames(46);
    ASSERT_TRUE(Shown(s->uAd)) << "the offer 1.5 s after the loss";
    EXPECT_TRUE(Shown(s->BlackFull));
    tw::GameObject* timerObj = s->uAd->transform()->Find("Timer")->gameObject();
    AdTimer* timer = timerObj->GetComponent<AdTimer>();
    tw::Image* ring = timerObj->GetComponent<tw::Image>();
    ASSERT_TRUE(timer && ring && timer->SkipBtn);
    EXPECT_FALSE(timer->SkipBtn->ActiveSelf());
    EXPECT_LT(ring->fillAmount, 1.0f);
    EXPECT_GT(ring->fillAmount, 0.9f);
    tw::LogCapture log;
    if (!c.ending.empty()) {
      s->VidShow();
      EXPECT_FALSE(Shown(s->uAd)) << "hidden while the advertisement runs";
      ASSERT_EQ(d->ads.CallsNamed("ShowRewardedAd").size(), 1u);
      // Delivered one by one in the listed order, as the network would report them. Reward and
      // close together must still give a single continue.
      for (tw::AdEvent e : c.ending) {
        tw::AdNotification n;
        n.event = e;
        n.info = {AdKind::Rewarded, UnitOf(AdKind::Rewarded), "ad_on_replay"};
        d->ads.Send(n);
      }
      Frames(3);
    } else {
      Frames(62);  // just past 2 s of the offer
      EXPECT_TRUE(timer->SkipBtn->ActiveSelf()) << "the skip control after 2 s";
      EXPECT_TRUE(d->ads.CallsNamed("ShowInterstitial").empty());
      // 62 + 87 = 149 frames, one short of the 150 that make up 5 s.
      Frames(5 * 30 - 62 - 1);
      EXPECT_TRUE(d->ads.CallsNamed("ShowInterstitial").empty() && Shown(s->uAd)) << "not before 5 s";
      Frames(2);  // 5 s and a frame
      EXPECT_EQ(d->ads.CallsNamed("ShowInterstitial").size(), c.interstitialLoaded ? 1u : 0u);
      if (c.interstitialLoaded) {
        EXPECT_TRUE(log.Has("Interstitial failed"));
        EXPECT_FALSE(Shown(s->uFailed)) << "the failed screen waits for the interstitial";
        // The close of the interstitial, not the end of the countdown, brings up the failed screen
        // in this case.
        d->ads.SendHidden(AdKind::Interstitial, UnitOf(AdKind::Interstitial), "Gameover");
        Frames(1);
      }
      EXPECT_TRUE(Shown(s->uFailed));
      EXPECT_EQ(ring->fillAmount, 0.0f);
      // Time enough for the failed screen to restart the level unasked, which gives the one LvlRes
      // counted below.
      Frames(40);
    }
    int continues = 0, resets = 0;
    for (const auto& l : log.Lines()) {
      continues += l.text == "LvlContinue";
      resets += l.text == "LvlRes";
    }
    EXPECT_EQ(continues, c.continues ? 1 : 0);
    EXPECT_EQ(resets, c.continues ? 0 : 1);
    EXPECT_EQ(Gm().GameOver, 0);
    if (c.continues) {
      EXPECT_EQ(AdsDisplay::instance->rewardCount, 1);
      EXPECT_EQ(Gm().IntroAnim, 10);
      // Left alone on the continue point, the pair stands on the road.
      Frames(120);
      EXPECT_EQ(Gm().GameOver, 0);
      // A second loss in the same attempt gets no offer.
      RunFor(20);
      Lose();
      // The failed screen comes at the moment the offer came the first time, since the one
      // continue has been used.
      Frames(46);
      EXPECT_TRUE(Shown(Screen()->uFailed));
    }
  }
}

// Presses the buttons found by name in the panels instead of calling the screen's methods, so a
// renamed or unwired control fails here.
TEST_F(ScreenFlow, TheTemplateControlsReachTheirOperations) {
  const auto press = [](const tw::Handle<tw::GameObject>& panel, const char* name) {
    // Looks among the panel's children, so the panel handle must not be empty.
    tw::Transform* t = panel->transform()->Find(name);
    ASSERT_TRUE(t) << name;
    t->gameObject()->GetComponent<tw::Button>()->Press();
  };
  // WATCH AD: the rewarded advertisement, then the continue.
  Load(2, false, true);
  RunFor(60);
  Touch(false);
  Lose();
  Frames(46);
  press(Screen()->uAd, "WatchButton");
  EXPECT_EQ(d->ads.CallsNamed("ShowRewardedAd").size(), 1u);
  d->ads.SendHidden(AdKind::Rewarded, UnitOf(AdKind::Rewarded));
  Frames(3);
  EXPECT_EQ(Gm().GameOver, 0);
  // NO THANKS, once shown: the failed screen; RETRY: one reset.
  RunFor(20);
  // The first continue used up the allowance; without this the next loss would go straight to the
  // failed screen.
  AdsDisplay::instance->rewardCount = 0;
  SetReady(false, true);  // the network has loaded the next one
  Lose();
  // 46 frames bring up the offer and 62 more, just over 2 s, its skip control.
  Frames(46 + 62);
  UI_Objs* s = Screen();
  ASSERT_TRUE(s && Shown(s->uAd));
  press(s->uAd, "SkipButton");
  EXPECT_TRUE(Shown(s->uFailed));
  tw::LogCapture log;
  press(s->uFailed, "RetryButton");
  Frames(2);
  EXPECT_TRUE(log.Has("LvlRes"));
  EXPECT_EQ(Gm().GameOver, 0);
  // NEXT on the complete screen.
  RunFor(30);
  // NEXT waits for touches to lift, so the held one has to go before the button is pressed.
  Touch(false);
  Gm().SetWin();
  Frames(2);
  const uint64_t first = Gm().InstanceId();
  press(Screen()->uComplete, "NextButton");
  Frames(2);
  ASSERT_TRUE(GameManager::instance);
  EXPECT_NE(Gm().InstanceId(), first);
}

TEST_F(ScreenFlow, CountdownEdges) {
  // The template's countdown length, or the run no longer being over, decides when it gives up.
  struct Case {
    const char* name;
    float length;
    bool runOverEnds;  // GameOver set back below 1 while the offer shows
    bool givesUp;
  };
  for (const Case c :
       {Case{"a length of 0 gives up at once", 0, false, true}, Case{"a length of -1 never gives up", -1, false, false},
        Case{"the run no longer over gives up at the next step", 5, true, true}}) {
    SCOPED_TRACE(c.name);
    Load(2, false, true);
    // Changed on the template before the loss, because the offer screen is made from it. The
    // argument true lets the search find the timer while it is inactive.
    Gm().UI_gOver->GetComponentInChildren<AdTimer>(true)->AdShow_Timer = c.length;
    RunFor(60);
    Lose();
    // 45 frames after the hit, still just before the offer, so the next steps catch its very first
    // moments.
    Frames(44);
    UI_Objs* s = Screen();
    ASSERT_FALSE(Shown(s->uAd));
    if (c.runOverEnds) {
      Frames(2);
      ASSERT_TRUE(Shown(s->uAd));
      Gm().GameOver = 0;
    }
    // The handle turns empty when the screen is destroyed, whereas s would dangle. That is why the
    // restarted case leaves the loop before s is used again.
    tw::Handle<UI_Objs> screen(s);
    tw::LogCapture log;
    Frames(3);
    if (c.runOverEnds) {
      // Given up, the failed screen sees the run is no longer over and restarts it at once.
      EXPECT_FALSE(screen);
      EXPECT_TRUE(log.Has("LvlRes"));
      continue;
    }
    ASSERT_TRUE(screen);
    EXPECT_EQ(Shown(s->uFailed), c.givesUp);
    EXPECT_EQ(Shown(s->uAd), !c.givesUp);
    AdTimer* timer = s->uAd->transform()->Find("Timer")->gameObject()->GetComponent<AdTimer>();
    EXPECT_FALSE(timer->SkipBtn->ActiveSelf());
    if (!c.givesUp) {
      // 200 frames are about 6.7 s, longer than the 5 s the offer normally lasts.
      Frames(200);
      EXPECT_TRUE(Shown(s->uAd)) << "still offered";
    }
  }
}

TEST_F(ScreenFlow, AContinueOverAGapOrBeforeTheFirstPieceStandsOnGround) {
  Load(1);
  RunFor(60);
  // Places along level 1 where a continue 5 behind would have no ground under the pair.
  std::vector<float> bare;
  // Tries every whole step from 5 before the start to 20 before the finish and keeps the places
  // where the pair could not stand.
  for (float z = Gm().StartPos - 5; z < Gm().finDist - 20; z += 1)
    if (!Gm().SafeToStand({0, Gm().restY, z})) bare.push_back(z);
  ASSERT_FALSE(bare.empty()) << "level 1 has gaps and nothing before its first piece";
  // The first, middle and last of them stand in for the rest, which keeps the test short.
  for (const float z : {bare.front(), bare[bare.size() / 2], bare.back()}) {
    SCOPED_TRACE("continue point " + tw::FloatToText(z));
    Gm().GameOver = 20;
    Gm().Moving = -2;
    // The continue goes 5 back from here, so adding 5 aims it at the bare place: for z 40 the last
    // ground is 45 and the first choice is 40 again.
    Gm().lastGroundPos = {0, Gm().restY, z + 5};
    Gm().LvlContinue();
    // The continue must therefore have picked some other place than the one it was aimed at.
    EXPECT_TRUE(Gm().SafeToStand(Gm().PlayerPivot->transform()->Position()));
    Frames(90);  // the 2 s shield and more, with no input
    EXPECT_EQ(Gm().GameOver, 0);
  }
}

TEST_F(ScreenFlow, AFinalLandingThatNeverMeetsTheRewardFieldStillFinishesTheLevel) {
  Load(2);
  RunFor(30);
  Touch(false);
  Gm().Moving = -2;
  // An empty mask matches no layer, so the probe can only end by its time limit.
  Gm().ObstLayers = tw::LayerMask(0);  // the reward probe meets nothing
  tw::LogCapture log;
  Gm().StartRoutine(Gm().RewardLandRoutine());
  // The routine first waits its delay and then probes up to the limit, so the two are added and
  // turned into frames. The checks look 5 frames before that point and 5 after.
  const int limit = static_cast<int>((Gm().HappyEnd_Delay + Gm().RewardProbe_Limit) * 30);
  Frames(limit - 5);
  EXPECT_EQ(Gm().CoolShow, 0) << "still looking";
  Frames(10);
  EXPECT_TRUE(log.HasPart("rewardCol: no reward piece below the player after 5 s"));
  EXPECT_EQ(Gm().CoolShow, 3);
  EXPECT_EQ(Gm().CoinsCurrent, 0) << "no bonus";
  // Finishing level 2 stores 3. The default of -1 tells a missing entry from a saved one.
  EXPECT_EQ(tw::PlayerPrefs::GetInt(tw::Application::ProductName() + "_Level", -1), 3) << "progress saved";
  // The two extra frames make up for the fraction lost in the cast and for the step that shows the
  // screen.
  Frames(static_cast<int>(Gm().HappyEnd_Delay * 30) + 2);
  EXPECT_EQ(Gm().GameOver, 20);
  EXPECT_TRUE(Screen() && Shown(Screen()->uComplete));
}

TEST_F(ScreenFlow, TheTutorialHintFreezesTheGameUntilThePlayerActs) {
  struct Case {
    int n;
    const char* mode;
    const char* hint;
  };
  for (const Case c : {Case{2, "cross", "Tutor_c"}, Case{1, "release", "Tutor_r"}}) {
    SCOPED_TRACE(c.mode);
    Load(2);
    RunFor(60);
    // The cross hint ends on a press, so no finger may be down beforehand; the release hint needs
    // the touch from RunFor still held.
    if (c.n == 2) {
      Touch(false);
      Frames(1);
    }
    UI_Objs* s = Gm().MakeScreen();
    s->Intro_Tut(c.n);
    EXPECT_EQ(s->tutorMode, c.mode);
    EXPECT_EQ(tw::Time::TimeScale(), 0);
    EXPECT_TRUE(s->uIntro->transform()->Find(c.hint)->gameObject()->ActiveSelf());
    EXPECT_FALSE(s->uIntro->transform()->GetChild(0)->gameObject()->ActiveSelf());
    EXPECT_FALSE(Shown(s->uIntro_t1));
    const float z = Gm().PlayerZ();
    const double t = tw::Time::GameTime();
    // A full second of frames runs while game time stands still, so position and game time must
    // match exactly, not just nearly.
    Frames(30);
    EXPECT_EQ(Gm().PlayerZ(), z) << "the run stands still";
    EXPECT_EQ(tw::Time::GameTime(), t);
    ASSERT_EQ(Gm().UI_canvas.get(), s->gameObject());
    Touch(c.n == 2);  // a press ends "cross", a release "release"
    Frames(2);
    EXPECT_EQ(tw::Time::TimeScale(), 1);
    EXPECT_FALSE(Gm().UI_canvas) << "the hint has gone";
    Frames(5);
    // Checks that the run itself resumes, beyond the time scale being back at 1.
    EXPECT_GT(Gm().PlayerZ(), z);
  }
}

TEST_F(ScreenFlow, TheShippedLevelOneAsksForAReleaseWithTheGameFrozen) {
  Load(1);
  Touch(true);
  int f = 0;
  // Plays until the game freezes itself, for at most 900 frames or 30 s, so a hint that never
  // comes fails the assertion below.
  for (; f < 900 && tw::Time::TimeScale() > 0; ++f) Frames(1);
  ASSERT_EQ(tw::Time::TimeScale(), 0) << "a held touch over the split markers";
  ASSERT_TRUE(Screen());
  EXPECT_EQ(Screen()->tutorMode, "release");
  Touch(false);
  Frames(2);
  EXPECT_EQ(tw::Time::TimeScale(), 1);
}

TEST_F(ScreenFlow, AScreenDestroyedWhileTheGameIsFrozenGivesTimeBack) {
  Load(2);
  RunFor(60);
  UI_Objs* s = Gm().MakeScreen();
  s->Intro_Tut(2);
  ASSERT_EQ(tw::Time::TimeScale(), 0);
  // No touch answers the hint here, so the screen's own end has to restore the time scale, or the
  // whole game would stay frozen.
  tw::Destroy(s->gameObject());
  Frames(1);
  EXPECT_EQ(tw::Time::TimeScale(), 1);
}

TEST_F(ScreenFlow, TheAnalyticsOfEachKindOfAttemptGoOnceWithTheirValues) {
  const std::string version = tw::Application::Version();
  Load(2, false, true);
  // The first attempt started in Load; its start went before the doubles were cleared.
  Gm().LvlReset();
  Frames(1);
  // Builds the parameters that every level event shares; the finish events add theirs on top.
  auto level = [](const std::string& n) {
    tw::EventParams p;
    p.Set("level_number", n);
    p.Set("level_name", "Level " + n);
    p.Set("level_count", n);
    p.Set("level_diff", "normal");
    p.Set("level_random", "0");
    return p;
  };
  ASSERT_EQ(Named("level_start"), 1);
  EXPECT_EQ(d->analytics.EventsNamed("level_start")[0].params, level("2"));
  // Earlier starts are still in this list, so later checks count from here.
  const size_t before = d->progression.Events().size();
  ASSERT_GE(before, 1u);
  // The progression name pads the level number to five digits.
  EXPECT_EQ(d->progression.Events().back(),
            (tw::ProgressionEvent{tw::ProgressionStatus::Start, {version, "00002"}, std::nullopt}));

  // A loss.
  RunFor(90);
  Touch(false);
  Lose();
  const float z = Gm().PlayerZ();
  // The level event carries progress held between 0 and 100, while the progression event takes the
  // raw value: at 1.05 times the finish distance they are 100 and 105.
  const std::string p = tw::FloatToText(std::clamp(z / Gm().finDist, 0.0f, 1.0f) * 100);
  const std::string p2 = tw::FloatToText(z / Gm().finDist * 100);
  const std::string dist = tw::IntToText(GameManager::Distance_S);
  ASSERT_EQ(Named("level_finish"), 1);
  tw::EventParams lose = level("2");
  lose.Set("time", "1");
  lose.Set("progress", p);
  lose.Set("result", "lose");
  EXPECT_EQ(d->analytics.EventsNamed("level_finish")[0].params, lose);
  ASSERT_EQ(d->progression.Events().size(), before + 1);
  EXPECT_EQ(d->progression.Events().back(),
            (tw::ProgressionEvent{tw::ProgressionStatus::Fail,
                                  {version, "Progress_" + p2 + " Distance_" + dist, "HitObstacle_"},
                                  std::nullopt}));

  // The continue through a watched advertisement.
  Frames(46);
  Screen()->VidShow();
  d->ads.SendRewardReceived(UnitOf(AdKind::Rewarded), "ad_on_replay");
  d->ads.SendHidden(AdKind::Rewarded, UnitOf(AdKind::Rewarded), "ad_on_replay");
  Frames(3);
  ASSERT_EQ(d->progression.Events().size(), before + 2);
  // Read again after the continue has moved the player, since the event is expected to give the
  // new place, not that of the loss.
  const float z2 = Gm().PlayerZ();
  EXPECT_EQ(d->progression.Events().back(),
            (tw::ProgressionEvent{
                tw::ProgressionStatus::Undefined,
                {version, "Continue From AdProgress_" + tw::FloatToText(z2 / Gm().finDist * 100) + "Distance_" + dist,
                 "HitObstacle_"},
                std::nullopt}));
  EXPECT_EQ(Named("video_ads_available"), 1);
  EXPECT_EQ(Named("video_ads_started"), 1);
  EXPECT_EQ(Named("video_ads_watch"), 1);
  EXPECT_EQ(Named("level_start"), 1) << "a continue is not a new start";

  // The win.
  RunFor(30);
  // Won in the same attempt after the continue, so this is the second level_finish but no second
  // level_start.
  Gm().SetWin();
  Frames(1);
  ASSERT_EQ(Named("level_finish"), 2);
  tw::EventParams win = level("2");
  win.Set("time", "0");
  win.Set("progress", "100");
  win.Set("result", "win");
  EXPECT_EQ(d->analytics.EventsNamed("level_finish")[1].params, win);
  ASSERT_EQ(d->progression.Events().size(), before + 3);
  EXPECT_EQ(d->progression.Events().back(),
            (tw::ProgressionEvent{tw::ProgressionStatus::Complete, {version, "00002"}, 1}));
  // Two more seconds would reveal an event sent again while the complete screen is up.
  Frames(60);
  EXPECT_EQ(d->progression.Events().size(), before + 3) << "each once";
  EXPECT_EQ(Named("level_finish"), 2);
}

}  // namespace
