#include <gtest/gtest.h>

#include <limits>

#include "carving/ClipCoords.h"
#include "platform/base/Log.h"
#include "platform/clip/PolygonClip.h"

namespace {

struct ToIntCase {
  float x, y;
  int64_t X, Y;
};

TEST(ClipCoords, ToIntPointTruncatesTowardZero) {
  const ToIntCase cases[] = {
      {0.000019f, -0.000019f, 1, -1},
      {0.5f, -0.25f, 50000, -25000},
      {0.0f, 0.0f, 0, 0},
      {-3.000004f, 12.5f, -300000, 1250000},
  };
  for (const auto& c : cases) {
    IntPoint p = ClipCoords::ToIntPoint(c.x, c.y);
    EXPECT_EQ(p.X, c.X) << c.x;
    EXPECT_EQ(p.Y, c.Y) << c.y;
  }
}

// Values whose product leaves the 64-bit range (or is no number) must not reach a float-to-
// integer cast: they give the ends of the range, which the polygon operations refuse.
TEST(ClipCoords, ToIntPointSaturatesOutsideTheIntegerRange) {
  constexpr int64_t kMax = ClipCoords::kOutOfRange;
  constexpr int64_t kMin = -ClipCoords::kOutOfRange;
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const ToIntCase cases[] = {
      {nan, -nan, kMax, kMax},
      {inf, -inf, kMax, kMin},
      {1e15f, -1e15f, kMax, kMin},
      {1099511627776.0f, -1099511627776.0f, 109951162777600000LL, -109951162777600000LL},  // 2^40: exact
      {4.7e13f, -4.7e13f, kMax, kMin},  // just past the polygon operations' range
      {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), kMax, kMin},
  };
  for (const auto& c : cases) {
    IntPoint p = ClipCoords::ToIntPoint(c.x, c.y);
    EXPECT_EQ(p.X, c.X) << c.x;
    EXPECT_EQ(p.Y, c.Y) << c.y;
    EXPECT_EQ(ClipCoords::InRange(p), c.X != kMax && c.X != kMin) << c.x;
  }
  // Such a point is refused by the clip operation, with a message, and changes nothing.
  tw::ClipPath square{{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}};
  tw::ClipPath bad{ClipCoords::ToIntPoint(nan, 0), {1, 0}, {1, 1}};
  tw::LogCapture log;
  tw::PolygonClip::Difference({square}, bad);
  EXPECT_TRUE(log.Has("Polygon clip: clip point out of range, operation skipped"));
}

TEST(ClipCoords, ToWorldVectorScalesBackOrPassesThrough) {
  tw::Vector3 v = ClipCoords::ToWorldVector(IntPoint{50000, -25000});
  EXPECT_FLOAT_EQ(v.x, 0.5f);
  EXPECT_FLOAT_EQ(v.y, -0.25f);
  EXPECT_FLOAT_EQ(v.z, 0.0f);
  tw::Vector3 raw = ClipCoords::ToWorldVector(3.0f, -4.0f);
  EXPECT_FLOAT_EQ(raw.x, 3.0f);
  EXPECT_FLOAT_EQ(raw.y, -4.0f);
  EXPECT_FLOAT_EQ(raw.z, 0.0f);
}

}  // namespace
