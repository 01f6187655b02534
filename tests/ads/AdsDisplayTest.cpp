// The ad manager against the scriptable ad network: its start-up order, its handlers, the
// retries of failed loads, the event maps, the per-install user id and the connectivity probe.
#include "ads/AdsDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RunEnvironment.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/net/LocalHttpServer.h"
#include "platform/scene/GameObject.h"
#include "platform/services/AdTestSupport.h"
#include "platform/services/TestAdNetwork.h"
#include "platform/services/TestAttribution.h"
#include "platform/services/TestEventAnalytics.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

using Ads::AdsDisplay;
using tw::AdKind;
using Strings = std::vector<std::string>;

// Long and distinctive, so that finding it in a log line can only mean the key was written there.
const std::string kSdkKey = "SdkKeyThatMustNeverReachTheLog_" + std::string(55, 'k');

class AdsDisplayTest : public tw::test::AdFixture {
 protected:
  /// A manager with its keys, started by one frame.
  AdsDisplay& Make(const std::string& probeUrl = "") {
    // The fields are filled in before the frame that runs the start-up, which hands them to the
    // services. With no probe address the reported events carry connection=0.
    auto* a = tw::GameObject::Create("AdsDisplay")->AddComponent<AdsDisplay>();
    a->devKey = "DevKey0000000000000000";
    a->sdkKey = kSdkKey;
    a->bannerAdUnit = "000000000000000b";
    a->interAdUnit = "000000000000000i";
    a->rewardedAdUnit = "000000000000000r";
    a->connectionProbeUrl = probeUrl;
    Frames(1);
    return *a;
  }
  /// Initialised, both full-screen kinds loaded, calls so far forgotten.
  AdsDisplay& Running() {
    // The start-up loads go out only after the network reports itself initialised, and each batch
    // of answers gets a frame to be handled. The records are cleared last, so a test counts only
    // the calls and events it causes itself.
    AdsDisplay& a = Make();
    D().ads.SendInitialized();
    Frames(1);
    D().ads.SendLoaded(AdKind::Interstitial, a.interAdUnit);
    D().ads.SendLoaded(AdKind::Rewarded, a.rewardedAdUnit);
    Frames(1);
    D().ads.ClearCalls();
    D().analytics.Clear();
    return a;
  }
  /// "name ad_type placement result connection" of every reported event.
  Strings Events() {
    // Parameters are joined in the order the event holds them, so the comparisons in the tests fix
    // their order as well as their values.
    Strings out;
    for (const auto& e : D().analytics.Events()) {
      std::string s = e.name;
      for (const auto& [k, v] : e.params) s += " " + k + "=" + v;
      out.push_back(s);
    }
    return out;
  }

  tw::Services::TestDoubles& D() { return env.Doubles(); }
  /// New test doubles: the old network goes, with every subscription to it.
  void FreshServices() { env.FreshDoubles(); }

  tw::test::RunEnvironment env;
};

TEST_F(AdsDisplayTest, StartsTheServicesInOrderAndTheBannerShowsOnceCreated) {
  tw::LogCapture log;
  AdsDisplay& a = Make();
  const auto calls = D().ads.Calls();
  // The exact list is asserted before calls[0] and calls[3] are read, since a shorter one would
  // put those indexes out of range. The banner is asked for during start-up, while the loads wait
  // for the network to report itself initialised.
  ASSERT_EQ(D().ads.CallNames(), (Strings{"SetSdkKey", "SetUserId", "Initialize", "ShowBanner"}));
  EXPECT_EQ(calls[0].args[0], kSdkKey);
  EXPECT_EQ(calls[3].args[0], a.bannerAdUnit);
  ASSERT_EQ(D().attribution.Calls().size(), 2u);
  EXPECT_FALSE(D().ads.BannerVisible()) << "asked for before it exists";

  D().ads.SendInitialized();
  Frames(1);
  EXPECT_EQ(D().ads.CallNames(), (Strings{"SetSdkKey", "SetUserId", "Initialize", "ShowBanner", "LoadInterstitial",
                                          "CreateBanner", "SetBannerBackgroundColor", "LoadRewardedAd"}));
  EXPECT_EQ(D().ads.CallsNamed("CreateBanner")[0].args, (Strings{a.bannerAdUnit, "BottomCenter"}));
  EXPECT_EQ(D().ads.CallsNamed("SetBannerBackgroundColor")[0].args[1], "0,0,0,1");
  EXPECT_TRUE(D().ads.BannerVisible()) << "the early show takes effect at the creation";

  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kSdkKey), std::string::npos) << line.text;
}

// The id is 32 lowercase hexadecimal digits. It belongs to the saved progress: reopening the store
// gives the same id, while deleting the progress gives a different one.
TEST_F(AdsDisplayTest, TheUserIdIsMadeOncePerInstallAndKept) {
  Make();
  const std::string id = D().ads.CallsNamed("SetUserId")[0].args[0];
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  tw::PlayerPrefs::Close();  // a new process on the same install
  EXPECT_EQ(AdsDisplay::InstallUserId(), id);
  tw::PlayerPrefs::DeleteAll();  // another install
  EXPECT_NE(AdsDisplay::InstallUserId(), id);
}

// A value of another kind under the key is not the id: reported by its kind (never its value),
// kept aside, and a new id made in its place.
TEST_F(AdsDisplayTest, AStoredUserIdOfAnotherKindIsReportedAndKept) {
  const std::string key = tw::Application::ProductName() + "_AdUserId";
  const struct {
    void (*store)(const std::string& key);
    const char* held;
  } cases[] = {
      {[](const std::string& k) { tw::PlayerPrefs::SetInt(k, 123456789); }, "an integer"},
      {[](const std::string& k) { tw::PlayerPrefs::SetFloat(k, 2.5f); }, "a float"},
  };
  // The second round stores its float over the text id that the first round made, so each round
  // begins with a value of the wrong kind.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    c.store(key);
    // Capturing starts after the value is stored, so the single error counted below comes from
    // reading the id.
    tw::LogCapture log;
    const std::string id = AdsDisplay::InstallUserId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(tw::PlayerPrefs::GetString(key), id);
    ASSERT_EQ(log.Count(tw::LogLevel::Error), 1);
    EXPECT_EQ(log.Lines()[0].text, "Saved progress key \"" + key + "\" holds " + c.held +
                                       ", not the text of an ad user id; a new id is made, and the value is kept "
                                       "in the table prefs_unreadable of " +
                                       tw::PlayerPrefs::FilePath());
    EXPECT_EQ(log.Lines()[0].text.find("123456789"), std::string::npos);
    // Reopening the store shows that the new id was really saved. The log is emptied first, so the
    // zero count covers this second read alone.
    tw::PlayerPrefs::Close();
    log.Clear();
    EXPECT_EQ(AdsDisplay::InstallUserId(), id);  // kept from now on, without a word
    EXPECT_EQ(log.Count(tw::LogLevel::Error), 0);
  }
}

TEST_F(AdsDisplayTest, ACopyFromAReloadedSceneDestroysItselfAndStartsNothing) {
  AdsDisplay& a = Make();
  auto* copy = tw::GameObject::Create("AdsDisplay")->AddComponent<AdsDisplay>();
  // A handle is taken before the frames run, because the copy's plain pointer no longer points to
  // a live object once the copy has destroyed itself. The handle then tests false.
  tw::Handle<tw::GameObject> copyObj = copy->gameObject();
  Frames(2);
  EXPECT_EQ(AdsDisplay::instance.get(), &a);
  EXPECT_FALSE(copyObj);
  EXPECT_EQ(D().ads.CallsNamed("Initialize").size(), 1u);
}

// The network is never told to initialise here, so nothing can be loaded. No frame runs between a
// show and its check, which proves that the callback runs inside the call: game flow that waits
// for an ad to close is never left hanging.
TEST_F(AdsDisplayTest, AShowWithNothingLoadedReportsNotAvailableAndRunsTheCallbackAtOnce) {
  Make();
  tw::LogCapture log;
  int closed = 0;
  AdsDisplay::ShowInterstitial([&] { ++closed; }, "Completed");
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(log.Has("ShowInterstitial: False"));
  AdsDisplay::ShowRewarded([&] { ++closed; });
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(AdsDisplay::RewardedAdReady());
  EXPECT_EQ(Events(),
            (Strings{
                "video_ads_started ad_type=interstitial placement=Completed result=not_available connection=0",
                "video_ads_started ad_type=rewarded placement=ad_on_replay result=not_available connection=0",
                "video_ads_available ad_type=rewarded placement=ad_on_replay result=not_available connection=0",
            }));
  EXPECT_TRUE(D().ads.CallsNamed("ShowInterstitial").empty());
}

TEST_F(AdsDisplayTest, AnInterstitialShownClickedAndClosedReportsItsPlacementAndIsLoadedAgain) {
  AdsDisplay& a = Running();
  // Any value other than the full timer would do. It makes the restart of the countdown by a
  // successful show visible.
  a.AdsCountDown = 3;
  tw::LogCapture log;
  int closed = 0;
  ASSERT_TRUE(AdsDisplay::InterstitialReady());
  AdsDisplay::ShowInterstitial([&] { ++closed; }, "Gameover");
  EXPECT_TRUE(log.Has("ShowInterstitial: True"));
  EXPECT_EQ(a.AdsCountDown, a.AdsTimer);
  // With an ad on screen the callback is held back until the network reports it hidden.
  EXPECT_EQ(closed, 0);
  D().ads.SendDisplayed(AdKind::Interstitial, a.interAdUnit);
  D().ads.SendClicked(AdKind::Interstitial, a.interAdUnit);
  D().ads.SendHidden(AdKind::Interstitial, a.interAdUnit);
  Frames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Events(), (Strings{
                          "video_ads_started ad_type=interstitial placement=Gameover result=success connection=0",
                          "video_ads_watch ad_type=interstitial placement=Gameover result=watched connection=0",
                          "video_ads_watch ad_type=interstitial placement=Gameover result=clicked connection=0",
                      }));
  // The first readiness query comes from the test's own check, the second from the show, which
  // asks again before it starts. The closing load follows the hidden event, so the next ad is
  // being fetched as soon as this one has gone.
  EXPECT_EQ(D().ads.CallNames(),
            (Strings{"IsInterstitialReady", "IsInterstitialReady", "ShowInterstitial", "LoadInterstitial"}));
  // Before every event the buffered ones are handed over.
  EXPECT_GE(D().analytics.SendCount(), 3);
}

TEST_F(AdsDisplayTest, RewardedEndings) {
  // How a shown rewarded advertisement ends -> rewards, callback runs, "watched" events, reloads.
  struct Case {
    const char* name;
    std::vector<tw::AdEvent> ending;
    float rewards;
    int callbacks;
    int watched;
  };
  // Hidden and RewardReceived each run the callback, in whichever order they come, so an ad
  // watched to its end gives two runs but one reward. Closing early or failing to display gives
  // one run and no reward, so a run of the callback alone does not mean that a reward was earned.
  const Case cases[] = {
      {"watched to the end", {tw::AdEvent::RewardReceived, tw::AdEvent::Hidden}, 1, 2, 1},
      {"hidden before its reward", {tw::AdEvent::Hidden, tw::AdEvent::RewardReceived}, 1, 2, 1},
      {"closed early", {tw::AdEvent::Hidden}, 0, 1, 0},
      {"failed to display", {tw::AdEvent::DisplayFailed}, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New doubles come before the new manager, because the manager must subscribe to the network
    // that this round will use. Its call and event records also start empty.
    FreshServices();
    AdsDisplay& a = Running();
    // Starting from 0 makes the final count the effect of this one ad.
    a.rewardCount = 0;
    int runs = 0;
    AdsDisplay::ShowRewarded([&] { ++runs; });
    EXPECT_EQ(D().ads.CallsNamed("ShowRewardedAd").size(), 1u);
    for (tw::AdEvent e : c.ending) {
      tw::AdNotification n;
      n.event = e;
      n.info = {AdKind::Rewarded, a.rewardedAdUnit, ""};
      D().ads.Send(n);
    }
    Frames(1);
    EXPECT_EQ(a.rewardCount, c.rewards);
    EXPECT_EQ(runs, c.callbacks);
    EXPECT_EQ(static_cast<int>(D().analytics.EventsNamed("video_ads_watch").size()), c.watched);
    // Running cleared the start-up load from the record, so this one call is the reload, and a
    // display failure causes it just as a normal close does.
    EXPECT_EQ(D().ads.CallsNamed("LoadRewardedAd").size(), 1u) << "loaded again once it has gone";
    // The manager has to go before the next round; otherwise the one made there would count as a
    // copy and destroy itself.
    tw::Destroy(a.gameObject());
    Frames(1);
  }
}

TEST_F(AdsDisplayTest, AFailedLoadIsTriedAgainAfterAGrowingDelay) {
  AdsDisplay& a = Make();
  D().ads.SendInitialized();
  Frames(1);
  D().ads.ClearCalls();
  tw::LogCapture log;
  // Stops a frame short of the delay, counts the loads, then runs two frames and counts again. For
  // 2 s that is 59 frames and then 61, so a retry that comes early or late by more than a frame
  // changes the pair.
  const auto loadsAfter = [&](float seconds) {
    Frames(static_cast<int>(seconds * 30) - 1);
    const size_t before = D().ads.CallsNamed("LoadInterstitial").size();
    Frames(2);
    return std::pair(before, D().ads.CallsNamed("LoadInterstitial").size());
  };
  D().ads.SendLoadFailed(AdKind::Interstitial, a.interAdUnit);
  Frames(1);
  EXPECT_EQ(loadsAfter(2), std::pair(size_t{0}, size_t{1}));
  D().ads.SendLoadFailed(AdKind::Interstitial, a.interAdUnit);
  Frames(1);
  // The calls are not cleared between the two failures, so the counts add up: one load from the
  // first retry before the 4 s have passed, two after.
  EXPECT_EQ(loadsAfter(4), std::pair(size_t{1}, size_t{2}));
  EXPECT_TRUE(log.HasPart("the interstitial did not load (code 204); trying again in 2 s"));
  EXPECT_TRUE(log.HasPart("trying again in 4 s"));
  // A success starts the count again.
  D().ads.SendLoaded(AdKind::Interstitial, a.interAdUnit);
  D().ads.SendLoadFailed(AdKind::Rewarded, a.rewardedAdUnit);
  Frames(1);
  EXPECT_TRUE(log.HasPart("the rewarded advertisement did not load (code 204); trying again in 2 s"));
  EXPECT_EQ(AdsDisplay::RetryDelay(1), 2);
  // The delay doubles from 2 s and reaches its ceiling of 64 s at the sixth failure in a row. The
  // fortieth gives the same value, so a long outage neither stretches the wait further nor
  // overflows it.
  EXPECT_EQ(AdsDisplay::RetryDelay(6), 64);
  EXPECT_EQ(AdsDisplay::RetryDelay(40), 64);
}

TEST_F(AdsDisplayTest, TheConnectionValueComesFromAProbeThatNeverBlocksTheFrame) {
  struct Case {
    const char* name;
    int status;
    const char* connection;
  };
  // The 299 row shows that not every status from 200 to 299 counts as being online.
  for (const Case& c : {Case{"online", 204, "1"}, Case{"a 500", 500, "0"}, Case{"a 299", 299, "0"}}) {
    SCOPED_TRACE(c.name);
    tw::test::LocalHttpServer server({{"/probe", {c.status, "", "", 0, true}}});
    FreshServices();
    AdsDisplay& a = Running();
    a.connectionProbeUrl = server.Url("/probe");
    // The connection state is static and outlives the manager, so without this reset a round could
    // report the answer of the round before it.
    AdsDisplay::ResetConnectionState();
    // The call returns what is known so far and does not wait: it starts the probe and says false
    // until an answer has been taken in.
    EXPECT_FALSE(AdsDisplay::InternetConnection_Test()) << "no answer yet";
    // Waits up to a second of real time for the request to reach the server, without running a
    // frame. The frames in the next loop then give the manager time to take in the answer.
    for (int i = 0; i < 200 && server.Requests() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (int i = 0; i < 100; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    AdsDisplay::ShowInterstitial({}, "Completed");
    ASSERT_FALSE(D().analytics.Events().empty());
    EXPECT_EQ(D().analytics.Events().back().params.Get("connection"), c.connection);
    // As in the rewarded test, the old manager must be gone before Running makes another.
    tw::Destroy(a.gameObject());
    Frames(1);
    D().analytics.Clear();
  }
  // A server that takes seconds to answer leaves the frame alone.
  tw::test::LocalHttpServer slow({{"/probe", {200, "", "", 3000, true}}});
  FreshServices();
  AdsDisplay& a = Running();
  a.connectionProbeUrl = slow.Url("/probe");
  AdsDisplay::ResetConnectionState();
  const auto start = std::chrono::steady_clock::now();
  // The server holds its answer for 3 s, so even one show that waited for it would break the 1 s
  // limit. As no answer has come, the events still say "0".
  for (int i = 0; i < 5; ++i) AdsDisplay::ShowInterstitial({}, "Completed");
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(took, 1.0);
  EXPECT_EQ(D().analytics.Events().back().params.Get("connection"), "0");
}

// The static calls can be made in a scene that has no manager. They then reach no ad network, and
// a show still runs its callback at once so that the caller can carry on.
TEST_F(AdsDisplayTest, WithoutAManagerTheReadinessIsFalseAndShowsCloseAtOnce) {
  ASSERT_FALSE(AdsDisplay::instance);
  int closed = 0;
  EXPECT_FALSE(AdsDisplay::InterstitialReady());
  EXPECT_FALSE(AdsDisplay::RewardedAdReady());
  AdsDisplay::ShowInterstitial([&] { ++closed; }, "Completed");
  AdsDisplay::ShowRewarded([&] { ++closed; });
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(D().ads.Calls().empty());
}

}  // namespace
