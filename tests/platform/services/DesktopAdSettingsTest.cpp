// Included first, so the header is seen to stand on its own.
#include "platform/services/DesktopAdSettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace tw {
namespace {

TEST(DesktopAdSettings, EveryTimeIsClampedToAnHour) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const double max = DesktopAdSettings::kMaxSeconds;
  struct Case {
    double given, kept;
  };
  // NaN goes to 0, not to a limit: it compares false with every number, so plain ordering tests
  // would let it through. The limit itself is kept, and one second above it falls back to it.
  const Case cases[] = {{-1, 0}, {nan, 0}, {0, 0}, {1.5, 1.5}, {max, max}, {max + 1, max}, {inf, max}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    DesktopAdSettings s;
    // One value fills all four fields, so a field that Clamped() forgot would fail at -1.
    s.initDelaySeconds = s.loadDelaySeconds = s.interstitialSeconds = s.rewardedSeconds = c.given;
    const DesktopAdSettings clamped = s.Clamped();
    for (double v :
         {clamped.initDelaySeconds, clamped.loadDelaySeconds, clamped.interstitialSeconds, clamped.rewardedSeconds})
      EXPECT_EQ(v, c.kept);
  }
}

}  // namespace
}  // namespace tw
