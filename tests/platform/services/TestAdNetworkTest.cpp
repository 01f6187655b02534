/*
 * Checks the scripted advertisement network that other tests use in place of a real one. It keeps
 * a list of the calls made to it, and it sends events only when a test asks for them with a Send
 * call. Those events wait for a frame to deliver them, so a test first makes its calls and Send
 * requests, then runs Frames, then compares what an AdListener heard. Delivery also changes state:
 * a delivered load makes a unit ready, and showing it uses that up.
 */
#include "platform/services/TestAdNetwork.h"

#include <gtest/gtest.h>

#include "platform/services/AdTestSupport.h"
#include "platform/services/Services.h"

namespace tw {
namespace {

using test::AdFixture;
using test::AdListener;
using Lines = std::vector<std::string>;

class TestAdNetworkTest : public AdFixture {
 protected:
  // Runs for each new fixture object, after the AdFixture base is built, so a test starts with an
  // empty list of calls.
  TestAdNetwork& ads = Services::InstallTestDoubles().ads;
};

TEST_F(TestAdNetworkTest, RecordsEveryCallInOrder) {
  ads.SetSdkKey("sdk");
  ads.SetUserId("USER_ID");
  ads.Initialize();
  // Shown before it is created on purpose: the early wish must be remembered until CreateBanner.
  ads.ShowBanner("b");
  ads.CreateBanner("b", BannerPosition::BottomCenter);
  ads.SetBannerBackgroundColor("b", Color::black());
  ads.LoadInterstitial("i");
  // False because a load was asked for but none was delivered. The question is itself recorded, so
  // it appears in the expected list.
  EXPECT_FALSE(ads.IsInterstitialReady("i"));
  ads.ShowInterstitial("i", "Completed");
  ads.LoadRewardedAd("r");
  // A placement left out is recorded as an empty string, not dropped from the arguments.
  ads.ShowRewardedAd("r");
  const std::vector<AdCall> expected = {
      {"SetSdkKey", {"sdk"}},
      {"SetUserId", {"USER_ID"}},
      {"Initialize", {}},
      {"ShowBanner", {"b"}},
      {"CreateBanner", {"b", "BottomCenter"}},
      {"SetBannerBackgroundColor", {"b", "0,0,0,1"}},
      {"LoadInterstitial", {"i"}},
      {"IsInterstitialReady", {"i"}},
      {"ShowInterstitial", {"i", "Completed"}},
      {"LoadRewardedAd", {"r"}},
      {"ShowRewardedAd", {"r", ""}},
  };
  EXPECT_EQ(ads.Calls(), expected);
  EXPECT_TRUE(ads.BannerVisible());  // the early show took effect at the creation
}

TEST_F(TestAdNetworkTest, DeliversAtTheFramesAskedInTheOrderAsked) {
  AdListener heard(ads);
  ads.Initialize();
  EXPECT_FALSE(ads.IsInitialized());
  ads.SendInitialized(3);
  ads.SendLoaded(AdKind::Interstitial, "i", 2);
  ads.SendLoaded(AdKind::Rewarded, "r", 2);
  ads.SendLoadFailed(AdKind::Interstitial, "x", 3);
  ads.SendClicked(AdKind::Interstitial, "i");  // the next deliver phase
  EXPECT_TRUE(heard.lines.empty());            // nothing arrives outside a frame
  // One frame more than the longest delay of 3, so an event delivered twice or late would show.
  // The click was asked for last but comes first, as its delay is shortest; events due in the same
  // frame keep the order of asking.
  Frames(4);
  EXPECT_EQ(heard.lines, (Lines{"1 Interstitial Clicked i", "2 Interstitial Loaded i", "2 Rewarded Loaded r",
                                "3 Initialized", "3 Interstitial LoadFailed x"}));
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_TRUE(ads.IsInterstitialReady("i"));  // a delivered load makes the unit ready
  EXPECT_FALSE(ads.IsInterstitialReady("x"));
}

TEST_F(TestAdNetworkTest, LoadShowHiddenAndRewardSequences) {
  struct Case {
    const char* name;
    AdKind kind;
    bool reward;
    Lines expected;
  };
  const Case cases[] = {
      {"interstitial",
       AdKind::Interstitial,
       false,
       {"Interstitial Loaded u", "Interstitial Displayed u Completed", "Interstitial Hidden u Completed",
        "Interstitial Loaded u"}},
      {"rewarded watched",
       AdKind::Rewarded,
       true,
       {"Rewarded Loaded u", "Rewarded Displayed u ad_on_replay", "Rewarded Reward u ad_on_replay reward x1",
        "Rewarded Hidden u ad_on_replay", "Rewarded Loaded u"}},
      {"rewarded closed early",
       AdKind::Rewarded,
       false,
       {"Rewarded Loaded u", "Rewarded Displayed u ad_on_replay", "Rewarded Hidden u ad_on_replay",
        "Rewarded Loaded u"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestAdNetwork& net = Services::InstallTestDoubles().ads;
    AdListener heard(net);
    const bool inter = c.kind == AdKind::Interstitial;
    const std::string placement = inter ? "Completed" : "ad_on_replay";
    // As a game does: load again when the advertisement is hidden; the script answers.
    auto& events = inter ? net.interstitial : net.rewarded;
    // The handler holds local variables of this round by reference, so no hidden event of net may
    // be delivered after the round has ended.
    events.hidden.Subscribe([&](const AdInfo& info) {
      inter ? net.LoadInterstitial(info.adUnitId) : net.LoadRewardedAd(info.adUnitId);
      net.SendLoaded(c.kind, info.adUnitId);
    });

    inter ? net.LoadInterstitial("u") : net.LoadRewardedAd("u");
    net.SendLoaded(c.kind, "u");
    Frames(1);
    ASSERT_TRUE(inter ? net.IsInterstitialReady("u") : net.IsRewardedAdReady("u"));
    inter ? net.ShowInterstitial("u", placement) : net.ShowRewardedAd("u", placement);
    EXPECT_FALSE(inter ? net.IsInterstitialReady("u") : net.IsRewardedAdReady("u"));  // used up by the show
    net.SendDisplayed(c.kind, "u", placement);
    if (c.reward) net.SendRewardReceived("u", placement);
    net.SendHidden(c.kind, "u", placement);
    // Displayed, reward and hidden are all due in the next frame. If the count is 10 now, hidden
    // comes in frame 11 and the load asked for by its handler in frame 12, which is why two frames
    // are run.
    const int64_t hiddenFrame = Time::FrameCount() + 1;
    Frames(2);
    EXPECT_EQ(heard.Events(), c.expected);
    // The load asked for by the hidden handler came a frame later, never inside the delivery.
    EXPECT_EQ(heard.lines.back().substr(0, heard.lines.back().find(' ')), std::to_string(hiddenFrame + 1));
    // One load came from the test and one from the hidden handler.
    EXPECT_EQ(net.CallsNamed(inter ? "LoadInterstitial" : "LoadRewardedAd").size(), 2u);
  }
}

}  // namespace
}  // namespace tw
