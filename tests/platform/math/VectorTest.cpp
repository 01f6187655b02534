/*
 * Pins the numeric edges of the vector, scalar and colour helpers: the tolerance of equality, the
 * length below which normalising gives zero, clamping, angle wrapping and byte packing. Where a
 * test walks a table, the case is streamed into the failure message. Vectors compare with their
 * own tolerant ==, so a check that needs an exact zero has to look at single floats.
 */
#include <gtest/gtest.h>

#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace tw {
namespace {

TEST(Vector, EqualWhenSquaredDifferenceIsBelowThreshold) {
  struct Case {
    Vector3 a, b;
    bool equal;
  };
  // The threshold is on the squared length: 1e-10, i.e. a distance of 1e-5.
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 3}, true},
      {{0, 0, 0}, {9e-6f, 0, 0}, true},           // squared 8.1e-11
      {{0, 0, 0}, {1.1e-5f, 0, 0}, false},        // squared 1.21e-10
      {{0, 0, 0}, {6e-6f, 6e-6f, 6e-6f}, false},  // 1.08e-10 summed over the axes
      {{100, 0, 0}, {100.00001f, 0, 0}, true},    // one float step at 100
      {{5, 5, 5}, {5, 5, 5.001f}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.b.x << " " << c.b.y << " " << c.b.z;
    EXPECT_EQ(c.a != c.b, !c.equal);
  }
  EXPECT_EQ(Vector2(0, 0), Vector2(9e-6f, 0));
  // Each axis alone would pass with 6.4e-11, but the two sum to 1.28e-10, which is over the
  // threshold.
  EXPECT_NE(Vector2(0, 0), Vector2(8e-6f, 8e-6f));
  EXPECT_EQ(Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4.000001f));
  EXPECT_NE(Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4.001f));
}

TEST(Vector, NormalisingATinyVectorGivesZero) {
  struct Case {
    float length;
    bool zero;
  };
  const Case cases[] = {{0.0f, true}, {1e-6f, true}, {1e-5f, true}, {1.2e-5f, false}, {1e-3f, false}, {1e6f, false}};
  for (const auto& c : cases) {
    // (3, 0, 4) has length 5, so its direction is (0.6, 0, 0.8). Scaling that gives a vector of
    // the wanted length whose normalised x and z are known.
    Vector3 v = Vector3(3, 0, 4).Normalized() * c.length;
    Vector3 n = v.Normalized();
    Vector2 n2 = Vector2(v.x, v.z).Normalized();
    if (c.zero) {
      // Compared as floats, because == on the vectors would also accept a leftover shorter than
      // 1e-5.
      EXPECT_EQ(n.x, 0.0f) << c.length;
      EXPECT_EQ(n.SqrMagnitude(), 0.0f) << c.length;
      EXPECT_EQ(n2.SqrMagnitude(), 0.0f) << c.length;
    } else {
      EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-6f) << c.length;
      EXPECT_NEAR(n.x, 0.6f, 1e-6f) << c.length;
      EXPECT_NEAR(n.z, 0.8f, 1e-6f) << c.length;
      EXPECT_NEAR(n2.Magnitude(), 1.0f, 1e-6f) << c.length;
    }
  }
  Vector3 w{0, 5, 0};
  w.Normalize();
  EXPECT_EQ(w, Vector3::up());
}

TEST(Vector, ProductsAndHelpers) {
  // Left-handed: right x up = forward.
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f);
  // A zero vector has no direction, and dividing by its length would give NaN; the result is fixed
  // at 0 instead.
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.0f);
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), Vector3(10, 0, 0));
  EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 1.5f), Vector3(15, 0, 0));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), Vector3(0, 0, 3));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 30), Vector3(0, 0, 10));
  // Only the part along the normal is taken away: (1, 2, 3) less 2 times up.
  EXPECT_EQ(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::up()), Vector3(1, 0, 3));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
}

TEST(Mathf, ClampLerpAndMoveTowards) {
  struct Case {
    const char* what;
    float got, want;
  };
  // DeltaAngle takes the short way round: 10 - 350 is -340, and a full turn added makes 20.
  // PingPong(3, 2) climbs to 2 and comes 1 back, to 1. InverseLerp(2, 2, 3) would divide by a zero
  // range, so 0 is expected.
  const Case cases[] = {
      {"Clamp below", Mathf::Clamp(-1.0f, 0.0f, 2.0f), 0.0f},
      {"Clamp above", Mathf::Clamp(3.0f, 0.0f, 2.0f), 2.0f},
      {"Clamp01", Mathf::Clamp01(0.25f), 0.25f},
      {"Lerp clamps t", Mathf::Lerp(2, 4, 2.0f), 4.0f},
      {"Lerp middle", Mathf::Lerp(2, 4, 0.5f), 3.0f},
      {"LerpUnclamped", Mathf::LerpUnclamped(2, 4, 2.0f), 6.0f},
      {"InverseLerp", Mathf::InverseLerp(2, 4, 3), 0.5f},
      {"InverseLerp clamps", Mathf::InverseLerp(2, 4, 9), 1.0f},
      {"InverseLerp empty range", Mathf::InverseLerp(2, 2, 3), 0.0f},
      {"MoveTowards step", Mathf::MoveTowards(0, 1, 0.25f), 0.25f},
      {"MoveTowards down", Mathf::MoveTowards(1, 0, 0.25f), 0.75f},
      {"MoveTowards never past", Mathf::MoveTowards(0.9f, 1, 0.25f), 1.0f},
      {"DeltaAngle wraps", Mathf::DeltaAngle(350, 10), 20.0f},
      {"DeltaAngle back", Mathf::DeltaAngle(10, 350), -20.0f},
      {"Repeat", Mathf::Repeat(370, 360), 10.0f},
      {"PingPong", Mathf::PingPong(3, 2), 1.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
  // A half goes to the even neighbour, so 2.5 gives 2 while 3.5 gives 4; rounding halves up would
  // fail the first.
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  // Floor goes down and not toward zero, where a plain cast to int would give 0.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
}

TEST(Color, BlendsAndPacks) {
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
  Color c = Color::FromHex(0xFF8000);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_NEAR(c.g, 128 / 255.0f, 1e-7f);
  EXPECT_EQ(c.b, 0.0f);
  // Red is the lowest byte and alpha the highest, so the hex digits read alpha, blue, green, red:
  // FF 00 80 FF.
  EXPECT_EQ(Color::FromBytes(255, 128, 0, 255).ToRGBA8(), 0xFF0080FFu);
  EXPECT_EQ(Color(2, -1, 0, 1).ToRGBA8(), 0xFF0000FFu);  // out-of-range parts are clamped
}

}  // namespace
}  // namespace tw
