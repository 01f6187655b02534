#include "platform/clip/PolygonClip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/Log.h"

using tw::ClipPath;
using tw::ClipPaths;
namespace PC = tw::PolygonClip;

namespace {

ClipPath Square(int64_t x0, int64_t y0, int64_t x1, int64_t y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

double NetArea(const ClipPaths& paths) {
  double a = 0;
  for (const auto& p : paths) a += PC::Area(p);
  return std::fabs(a);
}

// True when (x, y) lies inside the region the paths cover under the non-zero rule.
bool Covers(const ClipPaths& paths, double x, double y) {
  int winding = 0;
  for (const auto& p : paths) {
    for (size_t i = 0; i < p.size(); ++i) {
      const auto& a = p[i];
      const auto& b = p[(i + 1) % p.size()];
      const double ax = double(a.X), ay = double(a.Y), bx = double(b.X), by = double(b.Y);
      if (ay <= y && by > y && (bx - ax) * (y - ay) - (x - ax) * (by - ay) > 0) ++winding;
      if (ay > y && by <= y && (bx - ax) * (y - ay) - (x - ax) * (by - ay) < 0) --winding;
    }
  }
  return winding != 0;
}

}  // namespace

TEST(PolygonClip, OperationsOnTwoOverlappingSquares) {
  const ClipPaths subject = {Square(0, 0, 10, 10)};
  const ClipPath clip = Square(5, 5, 15, 15);
  struct Case {
    const char* name;
    ClipPaths result;
    double area;
    bool at2_2, at7_7, at12_12;
  };
  const Case cases[] = {
      {"difference", PC::Difference(subject, clip), 75, true, false, false},
      {"union", PC::Union(subject, clip), 175, true, true, true},
      {"intersection", PC::Intersection(subject, clip), 25, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(NetArea(c.result), c.area);
    EXPECT_EQ(Covers(c.result, 2, 2), c.at2_2);
    EXPECT_EQ(Covers(c.result, 7, 7), c.at7_7);
    EXPECT_EQ(Covers(c.result, 12, 12), c.at12_12);
    for (const auto& p : c.result) EXPECT_NE(p.front(), p.back()) << "first point repeated at the end";
  }
}

TEST(PolygonClip, HoleIsASeparateOppositelyWoundPathAndFeedsTheNextOperation) {
  ClipPaths r = PC::Difference({Square(0, 0, 10, 10)}, Square(3, 3, 6, 6));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_LT(PC::Area(r[0]) * PC::Area(r[1]), 0) << "outer and hole are wound opposite";
  EXPECT_DOUBLE_EQ(NetArea(r), 91);
  EXPECT_FALSE(Covers(r, 4, 4));
  // The result read again with the non-zero rule is the same region: a second cut works on it.
  r = PC::Difference(r, Square(0, 0, 2, 10));
  EXPECT_DOUBLE_EQ(NetArea(r), 71);
  EXPECT_FALSE(Covers(r, 4, 4));
  EXPECT_FALSE(Covers(r, 1, 5));
  EXPECT_TRUE(Covers(r, 8, 8));
}

TEST(PolygonClip, NonZeroRuleFillsOverlappingSubjectsAndTheSplitLeavesTwoPieces) {
  // Two overlapping subject squares of the same winding count once where they overlap.
  const ClipPaths subject = {Square(0, 0, 10, 10), Square(5, 0, 15, 10)};
  EXPECT_DOUBLE_EQ(NetArea(PC::Intersection(subject, Square(-100, -100, 100, 100))), 150);
  // A bar through the middle splits the material in two.
  const ClipPaths split = PC::Difference({Square(0, 0, 10, 10)}, Square(4, -1, 6, 11));
  EXPECT_EQ(split.size(), 2u);
  EXPECT_DOUBLE_EQ(NetArea(split), 80);
  // An empty clip leaves the subject as it is.
  EXPECT_DOUBLE_EQ(NetArea(PC::Difference({Square(0, 0, 10, 10)}, {})), 100);
}

TEST(PolygonClip, LargeCoordinatesKeepTheirPrecisionAndOutOfRangeIsRefused) {
  const int64_t big = 4'000'000'000'000LL;  // beyond 32 bits, as world positions far along a road are
  const ClipPaths r = PC::Difference({Square(big, big, big + 1000, big + 1000)}, Square(big + 500, big - 10, big + 2000, big + 2000));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_DOUBLE_EQ(NetArea(r), 500.0 * 1000.0);
  for (const auto& p : r[0]) {
    EXPECT_TRUE(p.X == big || p.X == big + 500);
    EXPECT_TRUE(p.Y == big || p.Y == big + 1000);
  }
  tw::LogCapture log;
  const int64_t tooBig = 0x4000000000000000LL;
  EXPECT_TRUE(PC::Union({Square(0, 0, 10, 10)}, Square(0, 0, tooBig, 10)).empty());
  EXPECT_TRUE(log.HasPart("out of range"));
}

// A subject the clip covers wholly leaves nothing; one that only touches or crosses the clip's
// edges, or that holds a hole of the clip, keeps what lies outside it.
TEST(PolygonClip, DifferenceOfACoveredSubjectIsEmptyAndEverythingElseKeepsTheRest) {
  const ClipPath octagon = {{30, 0}, {70, 0}, {100, 30}, {100, 70}, {70, 100}, {30, 100}, {0, 70}, {0, 30}};
  ClipPath reversed(octagon.rbegin(), octagon.rend());
  // A ring around the hole 40..60 as one path: the outer square, a bridge in, the hole backwards.
  const ClipPath keyhole = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50},  {40, 50},
                            {40, 60}, {60, 60}, {60, 40}, {40, 40}, {40, 50}, {0, 50}};
  const struct {
    const char* what;
    ClipPaths subject;
    ClipPath clip;
    double left;  // area left over
  } cases[] = {
      {"inside", {Square(40, 40, 60, 60)}, octagon, 0},
      {"inside, clip wound the other way", {Square(40, 40, 60, 60)}, reversed, 0},
      {"an outline with its hole, inside", {Square(20, 20, 80, 80), {{40, 40}, {40, 60}, {60, 60}, {60, 40}}}, octagon, 0},
      {"a corner on the clip's edge", {Square(50, 50, 85, 85)}, octagon, 0},
      {"a corner outside", {Square(50, 50, 95, 95)}, octagon, 200},  // beyond x + y = 170
      {"nothing to take from", {}, octagon, 0},
      {"apart", {Square(200, 200, 220, 220)}, octagon, 400},
      {"around the clip's hole", {Square(30, 30, 70, 70)}, keyhole, 400},
  };
  for (const auto& c : cases) EXPECT_NEAR(NetArea(PC::Difference(c.subject, c.clip)), c.left, 1e-6) << c.what;
}
