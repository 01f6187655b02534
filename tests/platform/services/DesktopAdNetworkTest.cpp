/*
 * Runs the desktop ad network frame by frame and checks three things: the notifications it raises,
 * the view it hands to its presenter, and which presses get past an open overlay. Start installs a
 * network with short times, attaches a listener and a recording presenter, and waits until both
 * full-screen kinds are loaded. Input is queued and takes effect in the next frame, and delays
 * count down in frames of 1/30 second, so the number of frames run between two steps matters. The
 * last part puts a control under the overlay that writes down each pointer event the game could
 * see.
 */
#include "platform/services/DesktopAdNetwork.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/services/AdTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"

namespace tw {
namespace {

using test::AdFixture;
using test::AdListener;
using Lines = std::vector<std::string>;

// Keeps every view it is asked to draw.
class RecordingPresenter final : public AdPresenter {
 public:
  // The vector belongs to the fixture and is only pointed to, so it has to exist whenever Draw is
  // called.
  explicit RecordingPresenter(std::vector<AdScreenView>* views) : views_(views) {}
  void Draw(const AdScreenView& view) override { views_->push_back(view); }

 private:
  std::vector<AdScreenView>* views_;
};

DesktopAdSettings Quick() {
  DesktopAdSettings s;
  s.initDelaySeconds = 0;
  s.loadDelaySeconds = 0.2;  // 6 frames
  s.interstitialSeconds = 2;
  s.rewardedSeconds = 3;
  return s;
}

class DesktopAdNetworkTest : public AdFixture {
 protected:
  // Installs a desktop network, initialised, with the two full-screen kinds loaded.
  DesktopAdNetwork& Start(DesktopAdSettings settings = Quick()) {
    // Services takes ownership, and the reference stays good while this network is the installed
    // one. The listener is attached before Initialize so that it hears that event too.
    auto owned = std::make_unique<DesktopAdNetwork>(settings);
    DesktopAdNetwork& ads = *owned;
    ads.SetPresenter(std::make_unique<RecordingPresenter>(&views));
    Services::InstallAds(std::move(owned));
    heard = std::make_unique<AdListener>(ads);
    ads.Initialize();
    // Initialisation needs a frame even with no delay, and a load asked for before it would fail.
    // The 8 frames further down cover the load delay of 6.
    Frames(1);
    ads.LoadInterstitial("inter");
    ads.LoadRewardedAd("rew");
    Frames(8);
    return ads;
  }
  std::vector<AdScreenView> views;
  std::unique_ptr<AdListener> heard;
};

TEST_F(DesktopAdNetworkTest, InitialisedOnlyAfterInitializeReturnsThenLoadsAfterTheDelay) {
  DesktopAdNetwork* net = new DesktopAdNetwork(Quick());
  Services::InstallAds(std::unique_ptr<AdNetwork>(net));
  AdListener listener(*net);
  bool insideCall = false;
  // The flag is true only while Initialize runs, so a notification raised from inside the call
  // would fail here.
  net->initialized.Subscribe([&] { EXPECT_FALSE(insideCall); });
  insideCall = true;
  net->Initialize();  // no delay at all, and still not during the call
  insideCall = false;
  EXPECT_TRUE(listener.lines.empty());
  Frames(1);
  EXPECT_EQ(listener.lines, Lines{"1 Initialized"});

  net->LoadInterstitial("inter");
  net->LoadInterstitial("inter");  // a second request while loading changes nothing
  // The delay is 6 frames. Looking after 5 and after 7 leaves the exact frame open, where rounding
  // of the summed time could decide.
  Frames(5);
  EXPECT_FALSE(net->IsInterstitialReady("inter"));
  Frames(2);
  EXPECT_TRUE(net->IsInterstitialReady("inter"));
  EXPECT_EQ(listener.Events(), (Lines{"Initialized", "Interstitial Loaded inter"}));
}

TEST_F(DesktopAdNetworkTest, OverlayShownAndClosedByAScriptedClick) {
  DesktopAdNetwork& ads = Start();
  heard->lines.clear();
  ads.ShowInterstitial("inter", "Gameover");
  // Showing uses up the loaded advertisement at once, before any frame has run.
  EXPECT_FALSE(ads.IsInterstitialReady("inter"));
  Frames(1);
  ASSERT_TRUE(ads.OverlayVisible());
  // A copy, because each frame adds a view and the vector may move its elements.
  const AdScreenView shown = views.back();
  EXPECT_TRUE(shown.overlayVisible);
  EXPECT_EQ(shown.overlayKind, AdKind::Interstitial);
  EXPECT_EQ(shown.secondsLeft, 2);

  Click(shown.overlay.center());  // on the advertisement itself
  EXPECT_TRUE(ads.OverlayVisible());
  // Click runs the frame that sees the press and only queues the release, so the overlay closes on
  // the press.
  Click(shown.closeButton.center());
  EXPECT_FALSE(ads.OverlayVisible());
  // `views` holds what was drawn last, so one more frame runs before the closed state is looked
  // for.
  Frames(1);
  EXPECT_FALSE(views.back().overlayVisible);
  EXPECT_EQ(heard->Events(), (Lines{"Interstitial Displayed inter Gameover", "Interstitial Clicked inter Gameover",
                                    "Interstitial Hidden inter Gameover"}));
}

TEST_F(DesktopAdNetworkTest, RewardOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* name;
    bool closeEarly;
    Lines expected;
  };
  const Case cases[] = {
      {"watched",
       false,
       {"Rewarded Displayed rew ad_on_replay", "Rewarded Reward rew ad_on_replay reward x1",
        "Rewarded Hidden rew ad_on_replay"}},
      {"closed early", true, {"Rewarded Displayed rew ad_on_replay", "Rewarded Hidden rew ad_on_replay"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    views.clear();
    DesktopAdNetwork& ads = Start();
    heard->lines.clear();
    ads.ShowRewardedAd("rew", "ad_on_replay");
    Frames(1);
    std::vector<int> countdown;
    if (c.closeEarly) {
      // About one second of the three has passed when the close button is pressed, so no reward is
      // due.
      Frames(30);
      Click(views.back().closeButton.center());
    }
    // 200 frames are more than 6 seconds, twice the length of the advertisement. An overlay that
    // never closes ends the loop and fails below, and does not hang the test.
    for (int i = 0; i < 200 && ads.OverlayVisible(); ++i) {
      Frames(1);
      const AdScreenView& v = views.back();
      // Keeps a number only when it changes, so some 90 frames shrink to 3, 2, 1. The overlay goes
      // without ever showing 0.
      if (v.overlayVisible && (countdown.empty() || countdown.back() != v.secondsLeft))
        countdown.push_back(v.secondsLeft);
    }
    Frames(1);
    EXPECT_FALSE(ads.OverlayVisible());
    EXPECT_EQ(heard->Events(), c.expected);
    if (!c.closeEarly) {
      EXPECT_EQ(countdown, (std::vector<int>{3, 2, 1}));
    }
  }
}

TEST_F(DesktopAdNetworkTest, SettingsAndMisuseExerciseTheFailurePaths) {
  struct Case {
    const char* name;
    bool failLoads, failDisplays, showTwice;
    Lines expected;
  };
  // The lists begin with the events raised inside Start, because the listener is not cleared here.
  // Showing with nothing loaded, showing with displays set to fail and showing over an open
  // overlay all end in DisplayFailed.
  const Case cases[] = {
      {"loads fail",
       true,
       false,
       false,
       {"Initialized", "Interstitial LoadFailed inter", "Rewarded LoadFailed rew",
        "Interstitial DisplayFailed inter Completed"}},
      {"displays fail",
       false,
       true,
       false,
       {"Initialized", "Interstitial Loaded inter", "Rewarded Loaded rew",
        "Interstitial DisplayFailed inter Completed"}},
      {"second show while one is shown",
       false,
       false,
       true,
       {"Initialized", "Interstitial Loaded inter", "Rewarded Loaded rew", "Interstitial Displayed inter Completed",
        "Rewarded DisplayFailed rew"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopAdSettings s = Quick();
    s.failLoads = c.failLoads;
    s.failDisplays = c.failDisplays;
    DesktopAdNetwork& ads = Start(s);
    ads.ShowInterstitial("inter", "Completed");
    if (c.showTwice) ads.ShowRewardedAd("rew");
    Frames(1);
    EXPECT_EQ(heard->Events(), c.expected);
    EXPECT_FALSE(ads.IsInterstitialReady("inter"));
    // Only the last row gets an advertisement on screen, and the refused second show must leave
    // that one open.
    EXPECT_EQ(ads.OverlayVisible(), c.showTwice);
  }
}

TEST_F(DesktopAdNetworkTest, LoadBeforeInitialisationFailsWithAWarning) {
  auto* net = new DesktopAdNetwork(Quick());
  Services::InstallAds(std::unique_ptr<AdNetwork>(net));
  AdListener listener(*net);
  LogCapture log;
  net->LoadRewardedAd("rew");
  Frames(10);
  // Initialize is never called, so the failure is the only event. It is reported to the listener
  // as well as logged, so a caller waiting for an answer gets one.
  EXPECT_EQ(listener.Events(), Lines{"Rewarded LoadFailed rew"});
  EXPECT_TRUE(log.Has("Ad network: rewarded load asked for before initialisation"));
}

TEST_F(DesktopAdNetworkTest, BannerShownBeforeItExistsAppearsOnceCreated) {
  DesktopAdNetwork& ads = Start();
  // The request to show is remembered: no second ShowBanner follows CreateBanner, yet the banner
  // appears.
  ads.ShowBanner("ban");
  Frames(1);
  EXPECT_FALSE(views.back().bannerVisible);
  ads.CreateBanner("ban", BannerPosition::BottomCenter);
  ads.SetBannerBackgroundColor("ban", Color(0.2f, 0.3f, 0.4f, 1));
  Frames(1);
  const AdScreenView v = views.back();
  EXPECT_TRUE(v.bannerVisible);
  EXPECT_EQ(v.bannerColor, Color(0.2f, 0.3f, 0.4f, 1));
  // A bar along the bottom edge of the window.
  EXPECT_EQ(v.banner.x, 0);
  EXPECT_EQ(v.banner.y, 0);
  EXPECT_EQ(v.banner.width, 540);
  EXPECT_GT(v.banner.height, 0);
  EXPECT_LT(v.banner.height, 960 / 8);
  ads.HideBanner("ban");
  Frames(1);
  EXPECT_FALSE(views.back().bannerVisible);
}

// The banner and the close button keep their size in the interface's own units, whatever the window.
TEST_F(DesktopAdNetworkTest, BannerAndCloseButtonScaleWithTheWindowAsTheInterfaceDoes) {
  DesktopAdNetwork& ads = Start();
  GameObject* canvasObject = GameObject::Create("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->screenMatchMode = CanvasScreenMatch::Expand;  // as the game's interface is set up
  struct Size {
    int width, height;
  };
  float bannerUnits = 0, closeUnits = 0;
  for (Size size : {Size{540, 960}, Size{1080, 1920}, Size{960, 540}, Size{720, 1600}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Screen::SetSize(size.width, size.height);
    // The view is asked for directly, without a frame, so it has to follow the new window size
    // straight away.
    const AdScreenView v = ads.View();
    const float unit = canvas->ScaleFactor();
    // The first window sets the sizes in canvas units, and the other three are held to them within
    // half a pixel. If the canvas factor doubles, the banner's height in pixels must double too.
    if (bannerUnits == 0) {
      bannerUnits = v.banner.height / unit;
      closeUnits = v.closeButton.width / unit;
    }
    EXPECT_NEAR(v.banner.height, bannerUnits * unit, 0.5f);
    EXPECT_EQ(v.banner.width, size.width);
    EXPECT_NEAR(v.closeButton.width, closeUnits * unit, 0.5f);
    EXPECT_EQ(v.closeButton.height, v.closeButton.width);
    EXPECT_LT(v.closeButton.xMax(), size.width);  // in the top right corner, inside the window
    EXPECT_LT(v.closeButton.yMax(), size.height);
    // The origin is the bottom left corner, so large x and y together mean the top right.
    EXPECT_GT(v.closeButton.x, size.width * 0.8f);
    EXPECT_GT(v.closeButton.y, size.height * 0.8f);
  }
  // The screen size is shared by the whole program, so it is put back to the fixture's value.
  Screen::SetSize(540, 960);
}

// Times set in code are held to the same limit as the settings files, so that a countdown
// never shows a number that wrapped around.
TEST_F(DesktopAdNetworkTest, AnEndlessCountdownIsClampedToTheLongestAdvertisement) {
  DesktopAdSettings s = Quick();
  s.interstitialSeconds = std::numeric_limits<double>::infinity();
  // A delay that is not a number becomes 0, so the load finishes within the frames Start runs. An
  // endless time becomes the largest one allowed.
  s.loadDelaySeconds = std::numeric_limits<double>::quiet_NaN();
  DesktopAdNetwork& ads = Start(s);
  EXPECT_EQ(ads.Settings().interstitialSeconds, DesktopAdSettings::kMaxSeconds);
  EXPECT_EQ(ads.Settings().loadDelaySeconds, 0);
  ASSERT_TRUE(ads.IsInterstitialReady("inter"));
  ads.ShowInterstitial("inter");
  Frames(2);
  // Some time has already passed after two frames, but the part of a second left still counts as a
  // whole one.
  EXPECT_EQ(ads.View().secondsLeft, 3600);
}

// Writes down, frame by frame, every pointer the game could see: the touches and mouse buttons
// of Input, read in Update as the run does, and the presses the interface's event system
// hands to a control under the pointer.
class PointerWitness final : public Selectable {
  TW_COMPONENT(PointerWitness)

 public:
  std::vector<std::string> seen;
  // Looks at held, pressed and released buttons alike, so a press shorter than a frame's polling
  // would still leave a line.
  void Update() override {
    std::string s;
    if (Input::TouchCount() > 0) s += " touches";
    for (int b = 0; b < 3; ++b)
      if (Input::GetMouseButton(b) || Input::GetMouseButtonDown(b) || Input::GetMouseButtonUp(b)) s += " button";
    if (!s.empty()) Add("input" + s);
  }
  void OnPointerDown(const PointerEvent& e) override {
    // The base class still handles the press, so the control behaves as an ordinary one while it
    // is watched.
    Selectable::OnPointerDown(e);
    Add("ui down");
  }
  void OnPointerUp(const PointerEvent& e) override {
    Selectable::OnPointerUp(e);
    Add("ui up");
  }
  void OnPointerClick(const PointerEvent&) override { Add("ui click"); }

 private:
  void Add(const std::string& what) { seen.push_back(std::to_string(Time::FrameCount()) + " " + what); }
};

// The game under the overlay: a control over the whole window that also reads Input.
class OverlayInputTest : public DesktopAdNetworkTest {
 protected:
  OverlayInputTest() {
    // Systems take their turn before Update, so for one press the "ui" line comes ahead of the
    // "input" line in `seen`.
    engine.AddSystem(&ui);  // after input, as the program adds it
    GameObject* canvas = GameObject::Create("Canvas");
    auto* c = canvas->AddComponent<Canvas>();
    c->scaleMode = CanvasScaleMode::ConstantPixelSize;  // canvas units are pixels
    GameObject* area = GameObject::Create("game", canvas->transform());
    RectTransform::Ensure(area)->Place({0, 0}, {540, 960}, {270, 480});
    area->AddComponent<Image>();
    witness = area->AddComponent<PointerWitness>();
  }
  ~OverlayInputTest() override {
    // Ends the network here, while the recorded views and the interface system still exist; the
    // base fixture's own reset comes only after they are gone.
    Services::Reset();
    // This setting is shared by all tests and the cases change it, so it is switched back on.
    Input::SetMouseAsTouch(true);
  }
  // Only queues the event; nothing sees it until a frame runs. `finger` picks touch or mouse
  // events for the same steps.
  void Press(bool down, Vector2 at) {
    InputEvent e;
    e.kind = finger ? (down ? InputEvent::Kind::TouchDown : InputEvent::Kind::TouchUp)
                    : (down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp);
    e.position = at;
    Input::Queue(e);
  }
  UISystem ui;
  PointerWitness* witness = nullptr;
  bool finger = false;
};

TEST_F(OverlayInputTest, NoPressReachesTheGameWhileAnOverlayShowsNorThePressThatClosesIt) {
  struct Case {
    const char* name;
    bool finger, mouseAsTouch;
  };
  const Case cases[] = {
      {"mouse standing for a touch", false, true},
      {"a finger", true, true},
      {"mouse on its own", false, false},
  };
  const Vector2 middle{270, 480};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    finger = c.finger;
    Input::SetMouseAsTouch(c.mouseAsTouch);
    DesktopAdNetwork& ads = Start();
    heard->lines.clear();

    // The run is lost with the press still held; the game sees it until the overlay opens.
    Press(true, middle);
    Frames(2);
    EXPECT_FALSE(witness->seen.empty());
    ads.ShowRewardedAd("rew", "ad_on_replay");
    witness->seen.clear();
    // The control it was on lets it go, with no click.
    const Lines cancelled{std::to_string(Time::FrameCount() + 1) + " ui up"};
    Frames(2);
    Press(false, middle);
    Frames(2);
    // A press on the advertisement, then one on the close button held for several frames
    // after the overlay has gone.
    Press(true, middle);
    Frames(1);
    Press(false, middle);
    Frames(2);
    const Vector2 close = views.back().closeButton.center();
    Press(true, close);
    Frames(1);
    EXPECT_FALSE(ads.OverlayVisible());
    // The overlay is gone but its closing press is still held. Passing it on now would let the
    // game act on a tap meant for the button.
    Frames(5);
    Press(false, close);
    Frames(3);
    // One comparison covers the whole stretch: the old release, the press on the advertisement,
    // and the closing press with its release.
    EXPECT_EQ(witness->seen, cancelled);
    witness->seen.clear();
    EXPECT_EQ(heard->Events(), (Lines{"Rewarded Displayed rew ad_on_replay", "Rewarded Clicked rew ad_on_replay",
                                      "Rewarded Hidden rew ad_on_replay"}));

    // The next press is the game's again.
    Press(true, middle);
    Frames(1);
    Press(false, middle);
    Frames(2);
    // One frame saw the press and two more have run since. If the count is now 40, the press was
    // seen in frame 38 and the release in 39.
    const std::string f = std::to_string(Time::FrameCount() - 2);
    const std::string up = std::to_string(Time::FrameCount() - 1);
    // A finger also reads as a mouse button, and a mouse standing for a touch reads as both. Only
    // the mouse on its own leaves the touches out.
    const Lines seen = c.finger || c.mouseAsTouch ? Lines{f + " ui down", f + " input touches button", up + " ui up",
                                                          up + " ui click", up + " input touches button"}
                                                  : Lines{f + " ui down", f + " input button", up + " ui up",
                                                          up + " ui click", up + " input button"};
    EXPECT_EQ(witness->seen, seen);
    witness->seen.clear();
  }
}

}  // namespace
}  // namespace tw
