// The remote advertisement configuration: the text format, and the download against a local
// HTTP server (good text, missing keys, bad values, errors, slow and endless answers).
#include "ads/AdsConfigProvider.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/net/LocalHttpServer.h"
#include "platform/scene/GameObject.h"
#include "platform/services/ServiceSettings.h"

namespace {

using Ads::AdConfig;
using Ads::AdsConfigProvider;
using P = AdsConfigProvider::Platform;

// Each row is parsed on top of the same defaults, so an expected record is the defaults with just
// the fields its text names changed. The error text is printed only when a row's outcome differs
// from what it states.
TEST(AdConfigText, ParsesKeysAndValuesByPlatform) {
  struct Case {
    const char* name;
    const char* text;
    P platform;
    bool ok;
    AdConfig expected;
  };
  AdConfig defaults;
  AdConfig on30 = defaults;
  on30.AdsTime = 30;
  AdConfig off = defaults;
  off.AdsEnabled = false;
  AdConfig android = defaults;
  android.BannerId = "0123456789abcdef";
  android.InterstitialId = "00000000000000aa";
  android.RewardedId = "00000000000000bb";
  AdConfig ios = defaults;
  ios.BannerId = "fedcba9876543210";
  // One text serves three rows. It has no iOS keys for the interstitial and rewarded ids, so the
  // iOS row expects a new banner id and the default values for the other two, not the Android ids.
  const char* both =
      "Banner\n0123456789abcdef\nInterstitial\n00000000000000aa\nRewarded Video\n00000000000000bb\n"
      "Banner (iOS)\nfedcba9876543210\n";
  // To trace the row whose value spells a key: "Banner (iOS)" takes the first "AdsTime" as its
  // value, "30" is then an unknown line and is skipped, and the last "AdsTime" is a key with no
  // value after it, which fails the whole text.
  const Case cases[] = {
      {"on, 30 s", "Ads enabled\n1\nAdsTime\n30", P::Other, true, on30},
      {"any value but 1 is off", "Ads enabled\n2", P::Other, true, off},
      {"carriage returns and blanks", "  Ads enabled \r\n 1\r\n\tAdsTime\r\n  30  \r\n", P::Other, true, on30},
      {"unknown lines are skipped", "# ads\nhello\nAdsTime\n30\n\n", P::Other, true, on30},
      {"no keys at all", "", P::Other, true, defaults},
      {"android ids", both, P::Android, true, android},
      {"ios ids", both, P::IOS, true, ios},
      {"ids of no platform change nothing", both, P::Other, true, defaults},
      // The value line after a key is never read as a key, even when it spells one.
      {"a value that spells a key", "Banner (iOS)\nAdsTime\n30\nAdsTime", P::Android, false, defaults},
      {"a key on the last line", "AdsTime\n30\nAds enabled", P::Other, false, defaults},
      {"not a number", "AdsTime\nthirty", P::Other, false, defaults},
      {"a comma is not a decimal point", "AdsTime\n2,5", P::Other, false, defaults},
      {"negative time", "AdsTime\n-1", P::Other, false, defaults},
      {"endless time", "AdsTime\ninf", P::Other, false, defaults},
      {"too long", "AdsTime\n100000", P::Other, false, defaults},
      {"enabled not whole", "Ads enabled\n1.5", P::Other, false, defaults},
      {"bad android id", "Banner\nBANNER-ID", P::Android, false, defaults},
      {"bad id of another platform is ignored", "Banner (iOS)\nnot an id\nAdsTime\n30", P::Android, true, on30},
      {"a bad value after good ones changes nothing", "AdsTime\n30\nAds enabled\nyes", P::Other, false, defaults},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdConfig out;
    // 7 differs from both the default time (45) and the time in the texts (30), so a parse that
    // wrote anything to the output before failing would show.
    out.AdsTime = 7;  // untouched on failure
    std::string error;
    const bool ok = AdsConfigProvider::ParseConfig(c.text, defaults, c.platform, out, error);
    EXPECT_EQ(ok, c.ok) << error;
    if (c.ok)
      EXPECT_EQ(out, c.expected);
    else
      EXPECT_EQ(out.AdsTime, 7) << "a text that does not parse whole changes nothing";
  }
}

// The line may be logged because it says only whether an id is set. The other values here are the
// defaults: enabled, and 45 seconds.
TEST(AdConfigText, TheLogLineNamesNoIds) {
  AdConfig c;
  c.BannerId = "0123456789abcdef";
  EXPECT_EQ(AdsConfigProvider::Describe(c),
            "AdsEnabled true, AdsTime 45, BannerId set, InterstitialId none, RewardedId none");
}

/// A server whose answer never ends: headers and a first part, then a byte now and then.
class EndlessServer {
 public:
  // The port in the zeroed address is 0, so the system picks a free one, and getsockname reads it
  // back for Url(). The server takes a single connection, which is enough for a single download
  // attempt.
  EndlessServer() {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_, 4) != 0)
      ADD_FAILURE() << "the endless server cannot listen on 127.0.0.1";
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
      pollfd p{listen_, POLLIN, 0};
      // Polling in steps of 50 ms instead of blocking in accept lets the destructor end the thread
      // even when no client ever connects.
      while (!stop_ && poll(&p, 1, 50) <= 0) {
      }
      if (stop_) return;
      int fd = accept(listen_, nullptr, nullptr);
      // There is no Content-Length, so the body ends only when the connection closes. As bytes
      // keep coming, a limit on silence between reads would never fire; only a limit on the whole
      // request ends this download.
      const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nAds enabled\n";
      send(fd, head.data(), head.size(), MSG_NOSIGNAL);
      while (!stop_) {
        // Once the client has given up, send fails and the loop ends. Without MSG_NOSIGNAL,
        // writing to the closed connection would raise SIGPIPE and end the whole test program.
        if (send(fd, "\n", 1, MSG_NOSIGNAL) <= 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      close(fd);
    });
  }
  ~EndlessServer() {
    // The flag must be set before the join, or the thread would go on sending for ever. The
    // listening socket is closed last because the thread polls it.
    stop_ = true;
    thread_.join();
    close(listen_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config.txt"; }

 private:
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class AdsConfigDownload : public ::testing::Test {
 protected:
  // Everything is set before the caller starts LoadConfig. The platform is fixed so that the plain
  // "Banner" key counts on any machine, and the half-second limit keeps the time-out cases short.
  // All providers made in one test deliver into the same list.
  AdsConfigProvider& Make(const std::string& url) {
    auto* p = tw::GameObject::Create("AdsConfig")->AddComponent<AdsConfigProvider>();
    p->configUrl = url;
    p->requestTimeoutSeconds = 0.5;
    p->platform = P::Android;
    p->OnConfigReceived.Subscribe([this](const AdConfig& c) { got.push_back(c); });
    return *p;
  }
  /// Frames of 1/30 s for `seconds` of game time, giving the HTTP worker a moment in each.
  void Run(double seconds) {
    // Game time is stepped, not waited for: Run(31) is 930 frames, so a retry delay of 30 s passes
    // in little more than the 1 ms sleeps add up to.
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
      engine.Frame(1.0 / 30);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  /// Frames until `done` or a wall-clock limit.
  template <class F>
  void RunUntil(F done, double wallSeconds = 5) {
    // Reaching the limit is not itself a failure; the assertions after the call report what did
    // not happen.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      engine.Frame(1.0 / 30);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  tw::Engine engine;
  std::vector<AdConfig> got;
};

TEST_F(AdsConfigDownload, AGoodTextIsDeliveredOnceAndTheDownloadEnds) {
  tw::test::LocalHttpServer server(
      {{"/config.txt", {200, "Ads enabled\n0\nAdsTime\n30\nBanner\n0123456789abcdef\n", "", 0, true}}});
  AdsConfigProvider& p = Make(server.Url("/config.txt"));
  p.LoadConfig();
  RunUntil([&] { return !got.empty(); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(got[0].AdsEnabled);
  EXPECT_EQ(got[0].AdsTime, 30);
  EXPECT_EQ(got[0].BannerId, "0123456789abcdef");
  EXPECT_EQ(p.currentConfig, got[0]);
  // 65 s covers two retry delays of 30 s, so a retry left running would raise the request count.
  Run(65);
  EXPECT_EQ(server.Requests(), 1) << "no retry after a success";
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(AdsConfigDownload, AServerErrorDeliversTheCurrentRecordOnceThenTheRetryDeliversTheParsedOne) {
  tw::test::LocalHttpServer server({{"/config.txt", {200, "AdsTime\n20\n", "", 0, true}}});
  // Two 500s, then the good text.
  tw::test::LocalHttpServer failing({{"/config.txt", {500, "oops", "", 0, true}}});
  AdsConfigProvider& p = Make(failing.Url("/config.txt"));
  tw::LogCapture log;
  p.LoadConfig();
  // Both conditions are needed: the server counts a request before the provider has handled the
  // answer.
  RunUntil([&] { return failing.Requests() >= 1 && !got.empty(); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], AdConfig{}) << "the fallback: the defaults";
  // One second more than the retry delay, so that the second request falls due within it.
  Run(31);
  RunUntil([&] { return failing.Requests() >= 2; });
  // The second request is counted before its answer is handled. These 15 extra frames give a wrong
  // second fallback the chance to arrive before the count is checked.
  Run(0.5);
  EXPECT_EQ(got.size(), 1u) << "the fallback goes once";
  EXPECT_TRUE(log.HasPart("the server answered 500"));
  // The address is changed while the provider waits for its next try, so the third attempt has to
  // read configUrl afresh to reach the good server.
  p.configUrl = server.Url("/config.txt");
  Run(31);
  RunUntil([&] { return got.size() >= 2; });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].AdsTime, 20);
}

// The time is valid and comes before the bad id, so keeping values as they are read would leave 30
// in currentConfig. Unlike a server error, a bad text delivers no fallback to the subscriber.
TEST_F(AdsConfigDownload, ABadTextIsNotUsedAndTheDownloadIsTriedAgain) {
  tw::test::LocalHttpServer server({{"/config.txt", {200, "AdsTime\n30\nBanner\nnot-an-id\n", "", 0, true}}});
  AdsConfigProvider& p = Make(server.Url("/config.txt"));
  tw::LogCapture log;
  p.LoadConfig();
  RunUntil([&] { return log.HasPart("Ad config: the downloaded text was not used"); });
  EXPECT_TRUE(log.HasPart("\"Banner\" is not an ad unit id"));
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(p.currentConfig, AdConfig{}) << "nothing of a half-read text is kept";
  Run(31);
  RunUntil([&] { return server.Requests() >= 2; });
  EXPECT_EQ(server.Requests(), 2);
}

TEST_F(AdsConfigDownload, NetworkErrorsDeliverNothingAndAreTriedAgain) {
  // Nobody listening, an answer slower than the time-out, and an answer that never ends.
  tw::test::LocalHttpServer slow({{"/config.txt", {200, "AdsTime\n30\n", "", 3000, true}}});
  EndlessServer endless;
  const std::string urls[] = {
      "http://127.0.0.1:" + std::to_string(tw::test::LocalHttpServer::UnusedPort()) + "/config.txt",
      slow.Url("/config.txt"), endless.Url()};
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    tw::LogCapture log;
    AdsConfigProvider& p = Make(url);
    p.LoadConfig();
    RunUntil([&] { return log.HasPart("Ad config: download failed"); });
    EXPECT_TRUE(log.HasPart("trying again in 30 s"));
    // The first address refuses the connection at once and so fails without a time-out. The loop
    // variable is a reference into the array, which makes comparing addresses a test for the first
    // element.
    if (&url != &urls[0]) {
      EXPECT_TRUE(log.HasPart("timed out after 0.5 s"));
    }
    EXPECT_TRUE(got.empty());
    // The provider goes before the next round, so its pending retry cannot add requests or log
    // lines there.
    tw::Destroy(p.gameObject());
    engine.Frame(1.0 / 30);
  }
}

TEST_F(AdsConfigDownload, TheRequestIsCancelledWhenTheProviderGoes) {
  tw::test::LocalHttpServer slow({{"/config.txt", {200, "AdsTime\n30\n", "", 400, true}}});
  AdsConfigProvider& p = Make(slow.Url("/config.txt"));
  // Far longer than the 400 ms the server takes, so an empty list at the end cannot be the work of
  // a time-out.
  p.requestTimeoutSeconds = 5;
  p.LoadConfig();
  RunUntil([&] { return slow.Requests() >= 1; });
  tw::Destroy(p.gameObject());
  engine.Frame(1.0 / 30);
  // The answer comes after the provider has gone; nothing receives it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
  // The server's delay runs in real time, so this wait does too: 900 ms, well past the 400 ms
  // answer.
  while (std::chrono::steady_clock::now() < end) {
    engine.Frame(1.0 / 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(got.empty());
}

// Make is not used because it subscribes. The text would not parse, so a parse would show twice:
// as a "not used" line in the log and as a second request after 30 s.
TEST_F(AdsConfigDownload, WithNoSubscriberASuccessParsesNothingAndEnds) {
  tw::test::LocalHttpServer server({{"/config.txt", {200, "AdsTime\nnot a number\n", "", 0, true}}});
  auto* p = tw::GameObject::Create("AdsConfig")->AddComponent<AdsConfigProvider>();
  p->configUrl = server.Url("/config.txt");
  tw::LogCapture log;
  p->LoadConfig();
  RunUntil([&] { return server.Requests() >= 1; });
  Run(1);
  Run(31);
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_FALSE(log.HasPart("not used"));
}

}  // namespace

namespace {

TEST_F(AdsConfigDownload, WithoutAnAddressNothingIsDownloadedAndTheLogSaysSoOnce) {
  // The shipped settings hold no address; an empty one set in the settings is the same.
  ASSERT_EQ(tw::ServiceSettings::Defaults().adConfigUrl, "");
  AdsConfigProvider& p = Make(tw::ServiceSettings::Defaults().adConfigUrl);
  tw::LogCapture log;
  p.LoadConfig();
  // Two retry delays pass, and the single log line checked below shows that no retry is scheduled
  // either.
  Run(65);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(log.Texts(tw::LogLevel::Info), std::vector<std::string>{"Ad config: no address is set; not downloading"});
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
