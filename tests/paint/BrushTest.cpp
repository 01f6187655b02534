/*
 * Checks a brush's two lookups without a GL window: the atlas tile an index selects, as scale in
 * x, y and offset in z, w, and the colour channel a splat writes. The table cases each start from
 * a fresh brush, because the tile lookup can write a corrected index back into it.
 */
#include "paint/Brush.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/math/Random.h"

namespace {

using tw::Vector4;

TEST(Brush, TileScaleAndOffsetByIndex) {
  // Index 7 in a 4 x 2 atlas is column 7 % 4 = 3 and row 7 / 4 = 1, so the offsets are 3 x 0.25
  // and 1 x 0.5.
  struct Case {
    int x, y, index;
    Vector4 expected;
    int indexAfter;
  } cases[] = {
      {4, 4, 0, {0.25f, 0.25f, 0, 0}, 0},
      {4, 4, 5, {0.25f, 0.25f, 0.25f, 0.25f}, 5},  // column 1, row 1
      {4, 2, 7, {0.25f, 0.5f, 0.75f, 0.5f}, 7},    // the last tile
      {4, 4, 16, {0.25f, 0.25f, 0, 0}, 0},         // at the count: back to tile 0, stored
      {4, 4, 99, {0.25f, 0.25f, 0, 0}, 0},
      {4, 4, -2, {0.25f, 0.25f, 0, 0}, 0},  // below -1: tile 0, never a negative tile
      {0, 4, 2, {1, 0.25f, 0, 0.5f}, 2},    // no columns counts as one column
      {-3, 0, 0, {1, 1, 0, 0}, 0},          // nor a division by zero
  };
  for (const Case& c : cases) {
    Brush b;
    b.splatsX = c.x;
    b.splatsY = c.y;
    b.splatIndex = c.index;
    Vector4 got = b.GetTileScaleBias();
    EXPECT_EQ(got, c.expected) << c.x << "x" << c.y << " index " << c.index;
    EXPECT_EQ(b.splatIndex, c.indexAfter) << c.x << "x" << c.y << " index " << c.index;
  }
}

TEST(Brush, IndexMinusOnePicksARandomTileEveryTimeWithoutStoringIt) {
  // If the 16 tiles are equally likely, 200 draws leave one out about 4 times in 100,000; the
  // fixed seed keeps the outcome the same from run to run.
  tw::Random::InitState(7);
  Brush b;
  b.splatsX = b.splatsY = 4;
  std::set<std::pair<float, float>> seen;
  for (int i = 0; i < 200; ++i) {
    Vector4 v = b.GetTileScaleBias();
    EXPECT_EQ(b.splatIndex, -1);
    EXPECT_GE(v.z, 0.0f);
    EXPECT_LE(v.z, 0.75f);
    EXPECT_LE(v.w, 0.75f);
    seen.insert({v.z, v.w});
  }
  EXPECT_EQ(seen.size(), 16u) << "every tile comes up";
}

TEST(Brush, ChannelMasks) {
  struct Case {
    int channel;
    Vector4 mask;
  } cases[] = {{0, {1, 0, 0, 0}}, {1, {0, 1, 0, 0}}, {2, {0, 0, 1, 0}}, {3, {0, 0, 0, 1}},
               {4, {0, 0, 0, 0}}, {5, {0, 0, 0, 0}}, {-1, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    Brush b;
    b.splatChannel = c.channel;
    EXPECT_EQ(b.GetChannelMask(), c.mask) << "channel " << c.channel;
  }
}

}  // namespace
