/*
 * Checks which lines a LogCapture records and whether they still reach standard error. A capture
 * works from its construction to the end of its scope, so the blocks in these tests decide which
 * lines each one sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"

namespace tw {
namespace {

TEST(Log, CaptureSeesTheSystemsOwnLinesWordForWord) {
  LogCapture outer;
  Log::Info("Level 3 started");
  {
    // Nested captures both record: the inner one gets its two lines, and the outer one those two
    // after its own first, three in all.
    LogCapture inner;
    Log::Warning("Warning: No Main Camera tagged");
    Log::Error("Wrong Obstacle Name: spike");
    EXPECT_EQ(inner.Lines().size(), 2u);
    EXPECT_TRUE(inner.Has("Wrong Obstacle Name: spike"));
    EXPECT_FALSE(inner.Has("Level 3 started"));       // before its time
    EXPECT_FALSE(inner.Has("Wrong Obstacle Name:"));  // Has is the whole line
    EXPECT_TRUE(inner.HasPart("Obstacle Name"));
    EXPECT_EQ(inner.Count(LogLevel::Error), 1);
    EXPECT_EQ(inner.Texts(LogLevel::Warning), (std::vector<std::string>{"Warning: No Main Camera tagged"}));
  }
  EXPECT_EQ(outer.Lines().size(), 3u);
  EXPECT_EQ(outer.Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(outer.Lines()[0].text, "Level 3 started");
  EXPECT_EQ(outer.Lines()[2].level, LogLevel::Error);
  outer.Clear();
  EXPECT_TRUE(outer.Lines().empty());
}

TEST(Log, TakesLinesFromAWorkerThread) {
  LogCapture log;
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([t] {
      for (int i = 0; i < 500; ++i) Log::Warning("worker " + std::to_string(t));
    });
  for (int i = 0; i < 500; ++i) Log::Info("main");
  // Joined before counting, so that all lines are in: 4 workers with 500 warnings each make 2000,
  // and 500 from this thread make 2500.
  for (auto& w : workers) w.join();
  EXPECT_EQ(log.Lines().size(), 2500u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2000);
}

TEST(Log, PrintsToStandardErrorUnlessCapturedQuietly) {
  testing::internal::CaptureStderr();
  Log::Info("plain line");
  Log::Warning("careful");
  Log::Error("broken");
  {
    LogCapture quiet;
    Log::Info("not printed");
  }
  {
    // Passing true records lines and prints them as well, whereas the default above keeps them off
    // standard error.
    LogCapture echoed(true);
    Log::Info("printed too");
  }
  Log::Info("printed again");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "plain line\nwarning: careful\nerror: broken\nprinted too\nprinted again\n");
}

}  // namespace
}  // namespace tw
