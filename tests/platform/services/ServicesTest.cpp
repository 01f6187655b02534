/*
 * Checks how service settings are put together from built-in defaults, a services.json in a folder
 * and environment variables, and which objects Services then hands out. The settings tests write
 * the file or set variables, call ServiceSettings::Load on the scratch folder, and compare both
 * the result and the exact warnings held by a LogCapture. The environment belongs to the whole
 * process, so the first fixture clears the listed variables around its tests. Services is shared
 * state as well, so the second fixture points the data path at its own folder and resets Services
 * before a test asks for an object.
 */
#include "platform/services/Services.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/ScratchFolder.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/services/AdTestSupport.h"
#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/DesktopEventAnalytics.h"
#include "platform/services/TestAdNetwork.h"
#include "platform/services/TestAttribution.h"
#include "platform/services/TestEventAnalytics.h"
#include "platform/services/TestProgressionAnalytics.h"

namespace tw {
namespace {

using test::AdFixture;
using test::ScratchFolder;

// A variable set by a test here must be in this list, since the fixture clears just these names.
// One left out would leak into the tests that run later in the same process.
const char* kEnvironment[] = {"TW_AD_SDK_KEY",           "TW_ATTRIBUTION_DEV_KEY",  "TW_ATTRIBUTION_APP_ID",
                              "TW_BANNER_AD_UNIT",       "TW_INTERSTITIAL_AD_UNIT", "TW_REWARDED_AD_UNIT",
                              "TW_ADS_INIT_DELAY",       "TW_ADS_LOAD_DELAY",       "TW_ADS_INTERSTITIAL_SECONDS",
                              "TW_ADS_REWARDED_SECONDS", "TW_ADS_FAIL_LOADS",       "TW_ADS_FAIL_DISPLAYS",
                              "TW_AD_CONFIG_URL",        "TW_CONNECTION_PROBE_URL"};

class ServiceSettingsTest : public ::testing::Test {
 protected:
  // Clearing before the test, and not just after it, keeps values from the shell that started the
  // program out of the expected defaults.
  ServiceSettingsTest() {
    for (const char* name : kEnvironment) unsetenv(name);
  }
  ~ServiceSettingsTest() override {
    for (const char* name : kEnvironment) unsetenv(name);
  }
  // GoogleTest builds a new fixture object for each test, so a services.json written by one test
  // is not seen by the next.
  ScratchFolder folder;
};

TEST_F(ServiceSettingsTest, DefaultsArePlaceholdersOfTheRightForm) {
  ServiceSettings s = ServiceSettings::Load(folder.Path());  // no file
  EXPECT_EQ(s.adSdkKey.size(), 86u);
  EXPECT_EQ(s.attributionDevKey.size(), 22u);
  EXPECT_EQ(s.attributionAppId, "");
  // The form is 16 characters, digits or lower-case a to f; a single upper-case letter would make
  // find_first_not_of return its position instead of npos.
  for (const std::string* unit : {&s.bannerAdUnit, &s.interstitialAdUnit, &s.rewardedAdUnit}) {
    EXPECT_EQ(unit->size(), 16u);
    EXPECT_EQ(unit->find_first_not_of("0123456789abcdef"), std::string::npos);
  }
  EXPECT_NE(s.bannerAdUnit, s.interstitialAdUnit);
  EXPECT_NE(s.interstitialAdUnit, s.rewardedAdUnit);
  EXPECT_EQ(s.adConfigUrl, "") << "no configuration server is built in";
}

TEST_F(ServiceSettingsTest, FileThenEnvironmentWhichWins) {
  ScratchFolder::Write(folder.File("services.json"), R"({
    "adSdkKey": "file-sdk-key",
    "bannerAdUnit": "aaaaaaaaaaaaaaaa",
    "rewardedAdUnit": "cccccccccccccccc",
    "desktopAds": {"loadDelaySeconds": 0.5, "failDisplays": true}
  })");
  // The final 1 lets setenv replace a value that is already there. This key stands in the file
  // too, and the environment's value is the one expected below.
  setenv("TW_AD_SDK_KEY", "env-sdk-key", 1);
  setenv("TW_ATTRIBUTION_APP_ID", "env-app-id", 1);
  setenv("TW_ADS_FAIL_LOADS", "1", 1);
  setenv("TW_ADS_REWARDED_SECONDS", "7.5", 1);
  setenv("TW_REWARDED_AD_UNIT", "", 1);      // an empty key or id is not a value: the file's holds
  setenv("TW_CONNECTION_PROBE_URL", "", 1);  // an empty address switches its request off
  LogCapture log;
  ServiceSettings s = ServiceSettings::Load(folder.Path());
  EXPECT_EQ(s.adSdkKey, "env-sdk-key");
  EXPECT_EQ(s.attributionAppId, "env-app-id");
  EXPECT_EQ(s.bannerAdUnit, "aaaaaaaaaaaaaaaa");
  // Named in neither the file nor the environment, so the default shows through: the sources are
  // merged entry by entry, not taken whole.
  EXPECT_EQ(s.interstitialAdUnit, ServiceSettings::Defaults().interstitialAdUnit);
  EXPECT_EQ(s.rewardedAdUnit, "cccccccccccccccc");
  EXPECT_EQ(s.connectionProbeUrl, "");
  EXPECT_EQ(s.adConfigUrl, ServiceSettings::Defaults().adConfigUrl);
  EXPECT_EQ(s.desktopAds.loadDelaySeconds, 0.5);
  EXPECT_EQ(s.desktopAds.rewardedSeconds, 7.5);
  // One failure switch comes from the file and the other from the environment; both must hold, so
  // a variable for one desktop setting does not undo the others.
  EXPECT_TRUE(s.desktopAds.failDisplays);
  EXPECT_TRUE(s.desktopAds.failLoads);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServiceSettingsTest, BadEntriesAreLoggedByNameNeverByValue) {
  struct Case {
    std::string file;
    std::vector<std::string> warnings;
  };
  // Warnings are compared as a list, so their order counts. "Byte 35" counts from 1: the brace is
  // 1, the quoted key 2 to 11, the colon 12, a space 13, the quoted value 14 to 32, the comma 33,
  // a space 34, and 35 is the "o" of oops. Long keys keep 12 bytes at most: "a" and six two-byte
  // letters make 13, and since byte 12 would split the sixth letter, only 11 bytes are shown.
  // Control characters are escaped after the cut, so "\x0a" counts as one byte.
  const Case cases[] = {
      {R"({"adSdkKey": "TopSecretKeyValue", "bannerAdUnit": 12, "colour": "TopSecretKeyValue"})",
       {"Service settings: " + folder.File("services.json") + " \"bannerAdUnit\" is not a text; ignored",
        "Service settings: " + folder.File("services.json") + " \"colour\" is not a known entry; ignored"}},
      {R"({"adSdkKey": "TopSecretKeyValue", oops})",
       {"Service settings: " + folder.File("services.json") + " is not valid JSON (at byte 35); using the defaults"}},
      {R"({"desktopAds": {"loadDelaySeconds": -1, "failLoads": "TopSecretKeyValue"}})",
       {"Service settings: " + folder.File("services.json") +
            " \"desktopAds.loadDelaySeconds\" is not a number of seconds; ignored",
        "Service settings: " + folder.File("services.json") +
            " \"desktopAds.failLoads\" is not true or false; ignored"}},
      {R"(["TopSecretKeyValue"])",
       {"Service settings: " + folder.File("services.json") + " does not hold an object; using the defaults"}},
      // Unknown keys that are huge, or a key pasted in the wrong place, are named by their start
      // (cut between UTF-8 characters).
      {"{\"" + std::string(500000, 'k') +
           "\": 1, \"TopSecretKeyValue\": 2, \"a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\": 3, "
           "\"desktopAds\": {\"TopSecretKeyValue\": 4}}",
       {"Service settings: " + folder.File("services.json") +
            " \"kkkkkkkkkkkk...\" (500000 bytes) is not a known entry; ignored",
        "Service settings: " + folder.File("services.json") +
            " \"TopSecretKey...\" (17 bytes) is not a known entry; ignored",
        "Service settings: " + folder.File("services.json") +
            " \"a\u00e9\u00e9\u00e9\u00e9\u00e9...\" (13 bytes) is not a known entry; ignored",
        "Service settings: " + folder.File("services.json") +
            " \"desktopAds.TopSecretKey...\" (17 bytes) is not a known entry; ignored"}},
      // A key cannot forge a line of the log of its own.
      {"{\"a\\nwarning: forged\": 1, \"\\u001b[2J\\t\": 2}",
       {"Service settings: " + folder.File("services.json") +
            " \"a\\x0awarning: f...\" (17 bytes) is not a known entry; ignored",
        "Service settings: " + folder.File("services.json") + " \"\\x1b[2J\\x09\" is not a known entry; ignored"}},
  };
  for (const Case& c : cases) {
    // One of the cases is over half a million bytes long, so the trace shows just its beginning.
    SCOPED_TRACE(c.file.substr(0, 100));
    ScratchFolder::Write(folder.File("services.json"), c.file);
    // A new capture for each case, so the warnings of one are not counted in the next.
    LogCapture log;
    ServiceSettings s = ServiceSettings::Load(folder.Path());
    EXPECT_EQ(log.Texts(LogLevel::Warning), c.warnings);
    EXPECT_EQ(s.bannerAdUnit, ServiceSettings::Defaults().bannerAdUnit);
    // A negative time in the file is dropped and the default stays, whereas Clamped() turns a
    // negative time set in code into 0.
    EXPECT_EQ(s.desktopAds.loadDelaySeconds, DesktopAdSettings{}.loadDelaySeconds);
  }
}

// Numbers beyond their range never end the program, and every time setting stays a sane
// number of seconds.
TEST_F(ServiceSettingsTest, NumbersOutOfRangeAreLoggedAndGiveTheirDefaultOrLimit) {
  const std::string file = folder.File("services.json");
  ScratchFolder::Write(file, R"({"bannerAdUnit": "aaaaaaaaaaaaaaaa", "desktopAds": {"loadDelaySeconds": 1e400}})");
  {
    LogCapture log;
    ServiceSettings s = ServiceSettings::Load(folder.Path());
    EXPECT_EQ(
        log.Texts(LogLevel::Warning),
        (std::vector<std::string>{"Service settings: " + file + " holds a number out of range; using the defaults"}));
    // The valid bannerAdUnit is lost as well. 1e400 is beyond the largest double, about 1.8e308,
    // and such a number discards the whole file, while the 1e300 used below fits a double and is
    // just held to 3600.
    EXPECT_EQ(s.bannerAdUnit, ServiceSettings::Defaults().bannerAdUnit);
  }
  ScratchFolder::Write(file, R"({"desktopAds": {"interstitialSeconds": 1e300, "rewardedSeconds": 3600}})");
  // Three kinds of bad number: "inf" is a number above the limit and becomes 3600, "nan" is no
  // usable time and is ignored, and "1e400" does not fit a double and is ignored too.
  setenv("TW_ADS_LOAD_DELAY", "inf", 1);
  setenv("TW_ADS_INIT_DELAY", "nan", 1);
  setenv("TW_ADS_REWARDED_SECONDS", "1e400", 1);
  LogCapture log;
  ServiceSettings s = ServiceSettings::Load(folder.Path());
  // The file's warning comes first, then those of the environment, with the init delay ahead of
  // the load delay although the test sets them the other way round.
  EXPECT_EQ(
      log.Texts(LogLevel::Warning),
      (std::vector<std::string>{
          "Service settings: " + file + " \"desktopAds.interstitialSeconds\" is more than 3600 seconds; using 3600",
          "Service settings: TW_ADS_INIT_DELAY is not a number of seconds; ignored",
          "Service settings: TW_ADS_LOAD_DELAY is more than 3600 seconds; using 3600",
          "Service settings: TW_ADS_REWARDED_SECONDS is not a number of seconds; ignored"}));
  EXPECT_EQ(s.desktopAds.interstitialSeconds, 3600);
  EXPECT_EQ(s.desktopAds.loadDelaySeconds, 3600);
  EXPECT_EQ(s.desktopAds.initDelaySeconds, DesktopAdSettings{}.initDelaySeconds);
  // This 3600 is the file's: the environment's 1e400 was ignored, so the earlier value holds.
  // Exactly 3600 is within the limit and brings no warning.
  EXPECT_EQ(s.desktopAds.rewardedSeconds, 3600);
}

// An hour is the limit, however the time is given: in the settings file, in the environment,
// or in code.
TEST_F(ServiceSettingsTest, EveryAdTimeAboveAnHourIsHeldToTheHour) {
  const std::string file = folder.File("services.json");
  // Kept as text because the same characters go into the JSON, into the environment and through
  // std::stod.
  for (const std::string text : {"3600.5", "3601", "7200", "7201", "86400"}) {
    SCOPED_TRACE(text);
    ScratchFolder::Write(file, R"({"desktopAds": {"interstitialSeconds": )" + text + "}}");
    setenv("TW_ADS_REWARDED_SECONDS", text.c_str(), 1);
    LogCapture log;
    const ServiceSettings s = ServiceSettings::Load(folder.Path());
    EXPECT_EQ(s.desktopAds.interstitialSeconds, 3600);
    EXPECT_EQ(s.desktopAds.rewardedSeconds, 3600);
    const std::string held = " is more than 3600 seconds; using 3600";
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Service settings: " + file + " \"desktopAds.interstitialSeconds\"" + held,
                                        "Service settings: TW_ADS_REWARDED_SECONDS" + held}));
    // A time set in code passes through no loader, so here the limit comes from Clamped(), and
    // there is no log line to expect.
    DesktopAdSettings inCode;
    inCode.loadDelaySeconds = std::stod(text);
    EXPECT_EQ(inCode.Clamped().loadDelaySeconds, 3600);
  }
  // Up to the hour a time stays as it is.
  ScratchFolder::Write(file, R"({"desktopAds": {"interstitialSeconds": 3599.5}})");
  // Replaces the 86400 left by the last round of the loop, which would still bring a warning.
  setenv("TW_ADS_REWARDED_SECONDS", "3600", 1);
  LogCapture log;
  const ServiceSettings s = ServiceSettings::Load(folder.Path());
  EXPECT_EQ(s.desktopAds.interstitialSeconds, 3599.5);
  EXPECT_EQ(s.desktopAds.rewardedSeconds, 3600);
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
  DesktopAdSettings inCode;
  inCode.loadDelaySeconds = 3599.5;
  EXPECT_EQ(inCode.Clamped().loadDelaySeconds, 3599.5);
}

TEST_F(ServiceSettingsTest, ASettingsPathThatIsNoRegularFileIsSkipped) {
  const std::string file = folder.File("services.json");
  // Makes a folder that bears the name of the settings file.
  std::filesystem::create_directories(file);
  {
    LogCapture log;
    EXPECT_EQ(ServiceSettings::Load(folder.Path()).bannerAdUnit, ServiceSettings::Defaults().bannerAdUnit);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Service settings: " + file + " is a folder, not a file; using the defaults"}));
  }
  // The folder has to go first: mkfifo fails when the path already exists.
  std::filesystem::remove(file);
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);  // no writer: a plain read would wait for ever
  LogCapture log;
  // That Load returns at all is part of the check, since opening a pipe for plain reading blocks
  // until a writer comes.
  EXPECT_EQ(ServiceSettings::Load(folder.Path()).bannerAdUnit, ServiceSettings::Defaults().bannerAdUnit);
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            (std::vector<std::string>{"Service settings: " + file +
                                      " is not a regular file (a device or a pipe); using the defaults"}));
}

class ServicesTest : public AdFixture {
 protected:
  // The old path is saved before it is replaced, and Services is reset last, so that objects made
  // from then on find the scratch folder as their data path.
  ServicesTest() {
    previousData = Application::DataPath();
    Application::SetDataPath(folder.Path());
    Services::Reset();
  }
  // A destructor's body runs before the members are destroyed, so the path is put back while the
  // scratch folder object still exists.
  ~ServicesTest() override { Application::SetDataPath(previousData); }
  ScratchFolder folder;
  std::string previousData;
};

TEST_F(ServicesTest, DesktopVersionsByDefaultWithTheDataFolderSettings) {
  // Written before the first call to Services::Ads(), because the network obtained there must
  // already carry these settings.
  ScratchFolder::Write(folder.File("services.json"), R"({"desktopAds": {"initDelaySeconds": 0, "failLoads": true}})");
  // Casting a pointer gives null for another type, which the assertion can report; casting the
  // reference would throw.
  auto* ads = dynamic_cast<DesktopAdNetwork*>(&Services::Ads());
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(ads->Settings().failLoads);
  auto* analytics = dynamic_cast<DesktopEventAnalytics*>(Services::Analytics());
  ASSERT_NE(analytics, nullptr);
  EXPECT_EQ(analytics->FilePath(), folder.File("analytics_events.jsonl"));

  // The engine calls the network without anyone attaching it by hand.
  test::AdListener heard(Services::Ads());
  // With an init delay of 0 the event is due in the very next frame, so one frame is enough.
  Services::Ads().Initialize();
  Frames(1);
  EXPECT_EQ(heard.Events(), std::vector<std::string>{"Initialized"});
}

TEST_F(ServicesTest, TestDoublesAndNoAnalyticsClient) {
  Services::TestDoubles doubles = Services::InstallTestDoubles();
  // Addresses are compared, so the members of doubles must refer to the installed objects
  // themselves and not to copies.
  EXPECT_EQ(&Services::Ads(), &doubles.ads);
  EXPECT_EQ(Services::Analytics(), &doubles.analytics);
  EXPECT_EQ(&Services::Progression(), &doubles.progression);
  EXPECT_EQ(&Services::Attribution(), &doubles.attribution);
  Services::Attribution().Init("k", "");
  EXPECT_EQ(doubles.attribution.Calls(), (std::vector<AttributionCall>{{"Init", "k", ""}}));
  // Only asks for the event; the frame that follows delivers it and makes the network count as
  // initialized.
  doubles.ads.SendInitialized();
  Frames(1);
  EXPECT_TRUE(doubles.ads.IsInitialized());

  Services::InstallAnalytics(nullptr);
  EXPECT_EQ(Services::Analytics(), nullptr);  // stays none: no desktop client is made
  EXPECT_EQ(Services::Analytics(), nullptr);
  // Having no analytics is a choice that lasts until Reset, after which asking again gives a
  // client.
  Services::Reset();
  EXPECT_NE(Services::Analytics(), nullptr);
}

}  // namespace
}  // namespace tw
