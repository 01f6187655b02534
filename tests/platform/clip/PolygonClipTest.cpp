#include "platform/clip/PolygonClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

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
  const ClipPaths r =
      PC::Difference({Square(big, big, big + 1000, big + 1000)}, Square(big + 500, big - 10, big + 2000, big + 2000));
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
  const ClipPath keyhole = {{0, 0},   {100, 0}, {100, 100}, {0, 100}, {0, 50},  {40, 50},
                            {40, 60}, {60, 60}, {60, 40},   {40, 40}, {40, 50}, {0, 50}};
  const struct {
    const char* what;
    ClipPaths subject;
    ClipPath clip;
    double left;  // area left over
  } cases[] = {
      {"inside", {Square(40, 40, 60, 60)}, octagon, 0},
      {"inside, clip wound the other way", {Square(40, 40, 60, 60)}, reversed, 0},
      {"an outline with its hole, inside",
       {Square(20, 20, 80, 80), {{40, 40}, {40, 60}, {60, 60}, {60, 40}}},
       octagon,
       0},
      {"a corner on the clip's edge", {Square(50, 50, 85, 85)}, octagon, 0},
      {"a corner outside", {Square(50, 50, 95, 95)}, octagon, 200},  // beyond x + y = 170
      {"nothing to take from", {}, octagon, 0},
      {"apart", {Square(200, 200, 220, 220)}, octagon, 400},
      {"around the clip's hole", {Square(30, 30, 70, 70)}, keyhole, 400},
  };
  for (const auto& c : cases) EXPECT_NEAR(NetArea(PC::Difference(c.subject, c.clip)), c.left, 1e-6) << c.what;
}

namespace {

/// A regular polygon of `corners` points around (cx, cy), rounded to whole units.
ClipPath Ring(double cx, double cy, double r, int corners, double turn, bool clockwise) {
  ClipPath p;
  for (int i = 0; i < corners; ++i) {
    const double a = turn + (clockwise ? -1 : 1) * 2 * M_PI * i / corners;
    p.push_back({std::llround(cx + r * std::cos(a)), std::llround(cy + r * std::sin(a))});
  }
  return p;
}

double DistanceToOutline(const ClipPath& p, double x, double y) {
  double best = 1e300;
  for (size_t i = 0; i < p.size(); ++i) {
    const double ax = double(p[i].X), ay = double(p[i].Y);
    const double bx = double(p[(i + 1) % p.size()].X), by = double(p[(i + 1) % p.size()].Y);
    const double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
    const double t = len > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(ax + t * dx - x, ay + t * dy - y));
  }
  return best;
}

/// Checks the difference of the subject and the clip against a point test of both, away from
/// their outlines, and that the paths hold no repeated point or point in line.
void ExpectMinus(const ClipPaths& subject, const ClipPath& clip, const std::string& what) {
  const ClipPaths r = PC::Difference(subject, clip);
  for (const ClipPath& p : r) {
    ASSERT_GE(p.size(), 3u) << what;
    for (size_t i = 0; i < p.size(); ++i) {
      const auto& a = p[i];
      const auto& b = p[(i + 1) % p.size()];
      const auto& c = p[(i + 2) % p.size()];
      ASSERT_NE(a, b) << what;
      ASSERT_NE((b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X), 0) << what << ": a point in line";
    }
  }
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const ClipPath& p : subject)
    for (const auto& q : p) {
      x0 = std::min(x0, double(q.X));
      y0 = std::min(y0, double(q.Y));
      x1 = std::max(x1, double(q.X));
      y1 = std::max(y1, double(q.Y));
    }
  int wrong = 0;
  for (double x = x0 - 40.5; x < x1 + 40; x += 17.3)
    for (double y = y0 - 40.5; y < y1 + 40; y += 15.1) {
      bool nearOutline = DistanceToOutline(clip, x, y) < 3;
      for (const ClipPath& p : subject) nearOutline = nearOutline || DistanceToOutline(p, x, y) < 3;
      if (nearOutline) continue;
      const bool expected = Covers(subject, x, y) && !Covers({clip}, x, y);
      if (Covers(r, x, y) != expected) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << what;
}

void ExpectSquareMinus(const ClipPath& clip, const std::string& what) {
  ExpectMinus({Square(0, 0, 1000, 1000)}, clip, what);
}

}  // namespace

// A whole block cut by a round brush, the commonest cut of a dig: a bite into one side, a corner
// taken, the block split in two, a hole, covered, apart, either winding of the brush, and brushes
// of every size and place; each result is the region a point test of the two outlines gives.
TEST(PolygonClip, ASquareMinusAConvexBrushIsTheRegionOutsideTheBrush) {
  const struct {
    const char* what;
    ClipPath clip;
  } cases[] = {
      {"a bite into one side", Ring(500, -100, 300, 24, 0.1, false)},
      {"a corner taken", Ring(1000, 1000, 400, 17, 0.3, false)},
      {"two sides crossed", Ring(1000, 500, 700, 31, 0.05, true)},
      {"split in two", {{-200, 480}, {500, 470}, {1200, 490}, {500, 530}}},
      {"a hole", Ring(500, 500, 200, 12, 0.2, false)},
      {"a hole, wound the other way", Ring(500, 500, 200, 12, 0.2, true)},
      {"covered", Ring(500, 500, 900, 20, 0.0, false)},
      {"apart", Ring(2000, 500, 300, 9, 0.0, false)},
      {"a crossing a hair from a corner (rounded onto it)", {{-7, -73}, {300, -73}, {3, 27}}},
      {"a corner on the square's edge (the library's case)", {{500, 0}, {700, -300}, {900, 0}, {700, 300}}},
  };
  for (const auto& c : cases) ExpectSquareMinus(c.clip, c.what);
  // A star drawn in one stroke turns one way at every corner but goes round twice.
  const ClipPath five = Ring(500, 500, 450, 5, 0.3, false);
  ExpectSquareMinus({five[0], five[2], five[4], five[1], five[3]}, "a five-pointed star");

  std::mt19937 rng(3);
  std::uniform_real_distribution<double> at(-700, 1700), radius(30, 1600), turn(0, 6.3);
  std::uniform_int_distribution<int> corners(3, 40);
  for (int q = 0; q < 200; ++q) {
    const ClipPath clip = Ring(at(rng), at(rng), radius(rng), corners(rng), turn(rng), q % 2 == 1);
    ExpectSquareMinus(clip, "random brush " + std::to_string(q));
  }
  // An untouched square is handed back as it was: the dig leaves its block alone.
  EXPECT_EQ(PC::Difference({Square(0, 0, 1000, 1000)}, Ring(3000, 0, 100, 8, 0, false)),
            ClipPaths{Square(0, 0, 1000, 1000)});
}

// A block cut before (an outline with dents, one path) cut again by a round brush: the brush's
// edges cross the outline many times, the block falls into pieces, or the brush makes a hole or
// misses a notch; each result is the region a point test of the two outlines gives.
TEST(PolygonClip, ACutBlockMinusAConvexBrushIsTheRegionOutsideTheBrush) {
  const ClipPath ell = {{0, 0}, {1000, 0}, {1000, 400}, {400, 400}, {400, 1000}, {0, 1000}};
  const ClipPath u = {{0, 0}, {1000, 0}, {1000, 1000}, {700, 1000}, {700, 300}, {300, 300}, {300, 1000}, {0, 1000}};
  const ClipPath comb = {{0, 0},      {1000, 0},   {1000, 1000}, {850, 1000}, {850, 200},  {650, 200},
                         {650, 1000}, {450, 1000}, {450, 200},   {250, 200},  {250, 1000}, {0, 1000}};
  const struct {
    const char* what;
    ClipPath subject, clip;
  } cases[] = {
      {"the inner corner of an L taken", ell, Ring(400, 400, 250, 20, 0.1, false)},
      {"an L's arm cut off", ell, {{-100, 700}, {600, 690}, {600, 760}, {-100, 770}}},
      {"both arms of a U cut across", u, {{-100, 640}, {1100, 630}, {1100, 700}, {-100, 710}}},
      {"a U's base bitten from below", u, Ring(500, -50, 250, 16, 0.2, true)},
      {"a hole in a U's base", u, Ring(500, 150, 80, 12, 0.0, false)},
      {"in a U's notch, touching nothing", u, Ring(500, 650, 150, 14, 0.3, false)},
      {"every tooth of a comb cut across", comb, {{-100, 500}, {1100, 480}, {1100, 560}, {-100, 580}}},
      {"a comb's teeth and back bitten", comb, Ring(550, 250, 330, 24, 0.05, false)},
      {"a U covered", u, Ring(500, 500, 900, 20, 0.0, false)},
      {"a narrow notch poking into the brush through one of its edges",
       {{0, 0}, {1000, 0}, {1000, 1000}, {520, 1000}, {520, 400}, {480, 400}, {480, 1000}, {0, 1000}},
       {{300, 300}, {700, 300}, {700, 600}, {300, 600}}},
      {"two blocks touching at a corner, as one path",
       {{0, 0}, {500, 0}, {500, 500}, {1000, 500}, {1000, 1000}, {500, 1000}, {500, 500}, {0, 500}},
       Ring(500, 300, 150, 10, 0.1, false)},
  };
  for (const auto& c : cases) ExpectMinus({c.subject}, c.clip, c.what);

  // Blocks cut once by a random brush, then again by another.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> at(-500, 1500), radius(60, 900), turn(0, 6.3);
  std::uniform_int_distribution<int> corners(3, 40);
  int pieces = 0;
  for (int q = 0; q < 300; ++q) {
    const ClipPaths once =
        PC::Difference({Square(0, 0, 1000, 1000)}, Ring(at(rng), at(rng), radius(rng), corners(rng), turn(rng), false));
    const ClipPath second = Ring(at(rng), at(rng), radius(rng), corners(rng), turn(rng), q % 2 == 1);
    for (const ClipPath& piece : once) {
      ExpectMinus({piece}, second, "random cut " + std::to_string(q));
      ++pieces;
    }
  }
  EXPECT_GT(pieces, 200);
}
