/*
 * Checks what the desktop analytics and attribution services write to their log files, and what
 * the in-memory doubles record for other tests to read. Each file test points a service at a
 * scratch folder, makes calls and parses the file back, one JSON object a line. Events wait in a
 * buffer until they are sent or the service ends, while progression and attribution lines can be
 * read straight after the call. Progression and attribution must be initialised first, and an
 * earlier call is logged and leaves no line.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/OutputTraps.h"
#include "platform/ScratchFolder.h"
#include "platform/base/Log.h"
#include "platform/services/DesktopAttribution.h"
#include "platform/services/DesktopEventAnalytics.h"
#include "platform/services/DesktopProgressionAnalytics.h"
#include "platform/services/TestEventAnalytics.h"
#include "platform/services/TestProgressionAnalytics.h"

namespace tw {
namespace {

using test::ScratchFolder;
using json = nlohmann::ordered_json;

// The parser throws on a line that is not complete JSON, so a blank or half-written line fails the
// test. The ordered JSON type keeps keys as they were written, which lets the tests compare dump()
// with exact text.
std::vector<json> ReadLines(const std::string& path) {
  std::vector<json> out;
  std::stringstream in(ScratchFolder::Read(path));
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

TEST(EventAnalyticsTest, DesktopCopiesTheMapAtTheCallAndWritesOnlyWhenSent) {
  ScratchFolder folder;
  EventParams params;
  {
    DesktopEventAnalytics analytics(folder.Path());
    params.Set("level_number", "12");
    params.Set("level_name", "Level 12");
    params.Set("level_number", "13");  // keeps its place
    analytics.ReportEvent("level_start", params);
    // The event is already buffered but not yet written. If the service kept a reference to the
    // map, the first line would come out with the values set below.
    params.Clear();  // the caller refills its one map for the next event
    params.Set("result", "lose");
    params.Set("progress", "57.14286");
    analytics.ReportEvent("level_finish", params);
    EXPECT_EQ(ScratchFolder::Read(analytics.FilePath()), "");  // still buffered

    analytics.SendEventsBuffer();
    auto lines = ReadLines(analytics.FilePath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[0]["params"].dump(), R"({"level_number":"13","level_name":"Level 12"})");
    EXPECT_EQ(lines[1]["params"].dump(), R"({"result":"lose","progress":"57.14286"})");
    EXPECT_TRUE(lines[1]["time"].is_number());

    params.Set("result", "win");
    // No send follows this report, so the third line can only come from the end of the service.
    analytics.ReportEvent("at quit", params);
  }  // what is left in the buffer goes out when the service ends
  // The service is gone, so the path is put together from the folder and the fixed file name.
  // Three lines also show that the last write was added to the first two and did not replace them.
  auto lines = ReadLines(folder.File(DesktopEventAnalytics::FileName()));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2]["event"], "at quit");
}

TEST(EventAnalyticsTest, DoubleRecordsEventsAndSendsInOrder) {
  TestEventAnalytics analytics;
  EventParams params;
  params.Set("ad_type", "rewarded");
  analytics.SendEventsBuffer();
  analytics.ReportEvent("video_ads_started", params);
  params.Set("ad_type", "changed later");
  // Sends and events share one list, which is how a test can check their order: the send is entry
  // 0 and the event entry 1.
  ASSERT_EQ(analytics.Calls().size(), 2u);
  EXPECT_TRUE(analytics.Calls()[0].isSend);
  EXPECT_EQ(analytics.Calls()[1].name, "video_ads_started");
  EXPECT_EQ(analytics.Calls()[1].params.Get("ad_type"), "rewarded");
  EXPECT_EQ(analytics.SendCount(), 1);
  EXPECT_EQ(analytics.EventsNamed("video_ads_started").size(), 1u);
}

TEST(ProgressionAnalyticsTest, DesktopInitialisesOnceAndWritesEvents) {
  ScratchFolder folder;
  DesktopProgressionAnalytics progression(folder.Path());
  LogCapture log;
  // This event is dropped and not kept for later: the file below holds four lines for the four
  // events that follow Initialize.
  progression.AddProgressionEvent(ProgressionStatus::Start, "0.1.0", "00001");
  EXPECT_TRUE(log.Has("Progression analytics: a Start event before initialisation was dropped"));
  progression.Initialize();
  progression.Initialize();
  EXPECT_TRUE(log.Has("Progression analytics: Initialize was called again; ignored"));

  progression.AddProgressionEvent(ProgressionStatus::Start, "0.1.0", "00007");
  // The empty third text is left out of the written list, and the score is written only where one
  // is given. The Start line before it has no score key at all.
  progression.AddProgressionEvent(ProgressionStatus::Complete, "0.1.0", "00007", "", 1);
  progression.AddProgressionEvent(ProgressionStatus::Fail, "0.1.0", "Progress_45.5 Distance_120", "HitObstacle_");
  progression.AddProgressionEvent(ProgressionStatus::Undefined, "0.1.0", "Continue From AdProgress_45.5Distance_120",
                                  "HitObstacle_Cube");
  auto lines = ReadLines(progression.FilePath());
  // The loop below indexes `expected` by line number, so the test has to stop here if there are
  // more lines than entries.
  ASSERT_EQ(lines.size(), 4u);
  const char* expected[] = {
      R"({"status":"Start","progression":["0.1.0","00007"]})",
      R"({"status":"Complete","progression":["0.1.0","00007"],"score":1})",
      R"({"status":"Fail","progression":["0.1.0","Progress_45.5 Distance_120","HitObstacle_"]})",
      R"({"status":"Undefined","progression":["0.1.0","Continue From AdProgress_45.5Distance_120","HitObstacle_Cube"]})",
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    // The time differs from run to run, so it is removed before the exact comparison.
    lines[i].erase("time");
    EXPECT_EQ(lines[i].dump(), expected[i]);
  }
}

TEST(ProgressionAnalyticsTest, DoubleRecordsTextsAndScore) {
  TestProgressionAnalytics progression;
  progression.Initialize();
  progression.AddProgressionEvent(ProgressionStatus::Complete, "0.1.0", "00012", "", 1);
  progression.AddProgressionEvent(ProgressionStatus::Fail, "0.1.0", "p", "HitObstacle_");
  ASSERT_EQ(progression.Events().size(), 2u);
  // The double follows the same rules as the desktop service: empty texts are left out, and a
  // missing score stays absent and does not become 0.
  EXPECT_EQ(progression.Events()[0], (ProgressionEvent{ProgressionStatus::Complete, {"0.1.0", "00012"}, 1}));
  EXPECT_EQ(progression.Events()[1],
            (ProgressionEvent{ProgressionStatus::Fail, {"0.1.0", "p", "HitObstacle_"}, std::nullopt}));
  EXPECT_EQ(progression.InitializeCalls(), 1);
}

TEST(AttributionTest, DesktopWritesItsCallsButNeverTheKeyOrTheId) {
  ScratchFolder folder;
  DesktopAttribution attribution(folder.Path());
  LogCapture log;
  attribution.Start();
  EXPECT_TRUE(log.Has("Attribution: Start before Init; ignored"));
  attribution.Init("SecretDevKey1234567890", "id0987654321");
  attribution.Start();
  // The raw text is searched, not the parsed fields, so a value written under any name would be
  // found. The log lines are searched for the key as well.
  const std::string text = ScratchFolder::Read(attribution.FilePath());
  EXPECT_EQ(text.find("SecretDevKey"), std::string::npos);
  EXPECT_EQ(text.find("id0987654321"), std::string::npos);
  auto lines = ReadLines(attribution.FilePath());
  // The Start made before Init left no line, so only the later two calls are in the file.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["call"], "init");
  EXPECT_EQ(lines[0]["devKey"], "[hidden]");
  EXPECT_EQ(lines[1]["call"], "start");
  for (const LogLine& l : log.Lines()) EXPECT_EQ(l.text.find("SecretDevKey"), std::string::npos);
}

// A service log that is a FIFO (or a folder) drops its lines with a warning at once: no service
// waits on it.
TEST(ServiceLogTest, ALogThatIsNoRegularFileIsSkippedWithoutWaiting) {
  // The FIFOs and the folder take the log names before any service exists. Opening a FIFO for
  // writing normally waits until something reads it, so a plain open could hang here.
  ScratchFolder folder;
  test::GuardedFifo attributionLog(folder.File(DesktopAttribution::FileName()));
  test::GuardedFifo eventLog(folder.File(DesktopEventAnalytics::FileName()));
  std::filesystem::create_directory(folder.File(DesktopProgressionAnalytics::FileName()));
  ASSERT_TRUE(attributionLog.Made() && eventLog.Made());
  LogCapture log;
  DesktopAttribution attribution(folder.Path());
  attribution.Init("key", "id");
  EXPECT_TRUE(log.Has("Cannot write the service log " + attribution.FilePath() +
                      ": it is not a regular file (a device or a pipe); 1 line dropped"));
  {
    DesktopEventAnalytics analytics(folder.Path());
    analytics.ReportEvent("level_start", EventParams{});
    analytics.ReportEvent("level_finish", EventParams{});
    // Both events go out in one write, so a single warning counts 2 lines.
    analytics.SendEventsBuffer();
    EXPECT_TRUE(log.Has("Cannot write the service log " + analytics.FilePath() +
                        ": it is not a regular file (a device or a pipe); 2 lines dropped"));
  }
  DesktopProgressionAnalytics progression(folder.Path());
  progression.Initialize();
  progression.AddProgressionEvent(ProgressionStatus::Start, "0.1.0", "00001");
  EXPECT_TRUE(log.Has("Cannot write the service log " + progression.FilePath() +
                      ": it is a folder, not a file; 1 line dropped"));
  // Asked only after the writes to these two logs have been tried, since an earlier answer would
  // not cover them.
  EXPECT_FALSE(attributionLog.Unblocked());
  EXPECT_FALSE(eventLog.Unblocked());
}

}  // namespace
}  // namespace tw
