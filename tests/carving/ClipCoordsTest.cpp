#include <gtest/gtest.h>

#include "carving/ClipCoords.h"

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
