/*
 * Checks keyframe curves: evaluation between and beyond the keys, slopes at the keys, and how keys
 * are added, moved or built from points. A key lists time, value, in-slope and out-slope, and
 * slopes left out are 0. Between two keys the curve is the cubic set by their values and the two
 * slopes facing each other; outside the keys the end value holds.
 */
#include "platform/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tw {
namespace {

struct CurveCase {
  const char* what;
  AnimationCurve curve;
  float time;
  float expected;
};

TEST(AnimationCurve, EvaluatesHermiteBetweenKeysAndHoldsOutside) {
  const float A = 5.25f;
  // With s the share of the way between two keys, flat slopes from 0 to 1 give 3*s*s - 2*s*s*s: at
  // 0.25 that is 0.1875 - 0.03125 = 0.15625. A slope counts times the key spacing, so slope 3 over
  // a spacing of 2 adds 0.125 * 2 * 3 = 0.75 to the value 1. The 99s sit on sides that face no
  // neighbour and must not show.
  const CurveCase cases[] = {
      {"no keys", AnimationCurve{}, 0.3f, 0.0f},
      {"one key, before", AnimationCurve{{2, 7}}, -5, 7},
      {"one key, after", AnimationCurve{{2, 7}}, 9, 7},
      {"flat slopes, middle", AnimationCurve{{0, 0}, {1, 1}}, 0.5f, 0.5f},
      {"flat slopes, quarter", AnimationCurve{{0, 0}, {1, 1}}, 0.25f, 0.15625f},
      {"before the first key", AnimationCurve{{1, 3}, {2, 8}}, 0, 3},
      {"after the last key", AnimationCurve{{1, 3}, {2, 8}}, 5, 8},
      {"on a key", AnimationCurve{{0, 1}, {1, 4}, {2, -2}}, 1, 4},
      {"out-slope of the first, in-slope of the second", AnimationCurve{{0, 0, 99, 1}, {1, 0, -1, 99}}, 0.5f, 0.25f},
      {"slopes scale with the key spacing", AnimationCurve{{2, 1, 0, 3}, {4, 1, 0, 0}}, 3, 1.75f},
      {"linear helper", AnimationCurve::Linear(0, 0, 2, 4), 1.5f, 3},
      {"constant helper", AnimationCurve::Constant(0, 1, 2.5f), 0.7f, 2.5f},
      {"ease helper, middle", AnimationCurve::EaseInOut(0, 0, 2, 10), 1, 5},
      {"swing keys cross the centre halfway", AnimationCurve{{0, A}, {0.5f, -A}, {1, A}, {1.5f, -A}}, 0.25f, 0},
      {"swing keys at the end hold", AnimationCurve{{0, A}, {0.5f, -A}, {1, A}, {1.5f, -A}}, 2, -A},
      {"infinite slope is a step", AnimationCurve{{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5}}, 0.9f, 1},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, SlopesAtTheKeysAreTheGivenTangents) {
  // The intro swing: steep start, given slopes at the third key.
  const float A = -5.25f;
  AnimationCurve c{{0, 0, 0, 8 * A}, {0.34f, A}, {0.8f, 0, -4.75f * A, -5.5f * A}, {1.5f, -A}};
  // Slopes are measured as differences over this small step; the tolerances leave room for the
  // curve bending within it.
  const float h = 1e-3f;
  EXPECT_NEAR((c.Evaluate(h) - c.Evaluate(0)) / h, 8 * A, 0.2f);
  EXPECT_NEAR((c.Evaluate(0.8f) - c.Evaluate(0.8f - h)) / h, -4.75f * A, 0.2f);
  EXPECT_NEAR((c.Evaluate(0.8f + h) - c.Evaluate(0.8f)) / h, -5.5f * A, 0.2f);
  EXPECT_NEAR((c.Evaluate(0.34f + h) - c.Evaluate(0.34f)) / h, 0, 0.1f);
}

TEST(AnimationCurve, AddKeyKeepsOrderAndRefusesATakenTime) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(1, 10), 0);
  EXPECT_EQ(c.AddKey(0, 5), 0);
  EXPECT_EQ(c.AddKey(2, 20), 2);
  EXPECT_EQ(c.AddKey(1, 99), -1);
  ASSERT_EQ(c.Length(), 3);
  EXPECT_FLOAT_EQ(c[1].value, 10);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 10);
  EXPECT_EQ(c.MoveKey(0, {2, 1}), -1) << "moving onto another key's time";
  // Key 0 jumps past the others, so times 0, 1, 2 become 1, 2, 3 and its new index is 2.
  EXPECT_EQ(c.MoveKey(0, {3, 30}), 2);
  EXPECT_FLOAT_EQ(c.StartTime(), 1);
  EXPECT_FLOAT_EQ(c.EndTime(), 3);
}

TEST(AnimationCurve, FromPointsSetsSlopesByShape) {
  std::vector<Vector2> pts{{0, 0}, {1, 2}, {3, 2}};
  auto linear = AnimationCurve::FromPoints(pts, KeyShape::Linear);
  EXPECT_NEAR(linear.Evaluate(0.5f), 1, 1e-5f);
  EXPECT_NEAR(linear.Evaluate(2), 2, 1e-5f);
  auto flat = AnimationCurve::FromPoints(pts, KeyShape::Flat);
  // Linear and flat both give 1 at 0.5, so the slope at the key is what tells them apart.
  EXPECT_FLOAT_EQ(flat[1].inTangent, 0);
  EXPECT_NEAR(flat.Evaluate(0.5f), 1, 1e-5f);
  auto smooth = AnimationCurve::FromPoints(pts, KeyShape::Smooth);
  EXPECT_FLOAT_EQ(smooth[1].inTangent, 1);  // mean of the slopes 2 and 0
  EXPECT_FLOAT_EQ(smooth[1].outTangent, 1);
}

}  // namespace
}  // namespace tw
