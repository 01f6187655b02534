/*
 * Checks rotations and 4x4 matrices by what they do to vectors, along with composition, inverses
 * and the reading back of angles. Products act from the right: in a * b * v, b turns v first.
 * Angles are in degrees. Quaternions are compared with ==, which treats q and -q as the same turn,
 * and vectors component by component through Near, with a tolerance for rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/MathTestSupport.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

namespace tw {
namespace {

using test::Near;

TEST(Quaternion, EulerTurnsAboutZThenXThenY) {
  // z first takes right to up, then x takes up to forward: the order shows in the result.
  EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward(), 1e-6f)) << "z then x";
  // x first would leave right alone and z would then turn it to up.
  EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 90) * Vector3::forward(), Vector3::down(), 1e-6f)) << "forward";
  EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right(), 1e-6f))
      << "y turns forward to right";
  EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::right(), Vector3::back(), 1e-6f)) << "y turns right to back";
  EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down(), 1e-6f))
      << "x pitches forward down";
  EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::up(), Vector3::left(), 1e-6f)) << "z rolls up to left";

  const Vector3 angles[] = {{10, 20, 30}, {-45, 170, 80}, {60, -30, 200}};
  for (Vector3 e : angles) {
    // The rightmost factor acts first, so this turns about z, then x, then y; reversing the
    // factors gives another rotation.
    Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) * Quaternion::AngleAxis(e.x, Vector3::right()) *
                          Quaternion::AngleAxis(e.z, Vector3::forward());
    EXPECT_EQ(Quaternion::Euler(e), composed) << e.x << " " << e.y << " " << e.z;
    Vector3 v{0.3f, -0.5f, 0.8f};
    Vector3 stepwise =
        Quaternion::AngleAxis(e.y, Vector3::up()) *
        (Quaternion::AngleAxis(e.x, Vector3::right()) * (Quaternion::AngleAxis(e.z, Vector3::forward()) * v));
    EXPECT_TRUE(Near(Quaternion::Euler(e) * v, stepwise, 1e-5f)) << "vector turned step by step";
  }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  struct Case {
    Vector3 in;
    bool sameAngles;  // false where the angles are not unique (at the poles)
    Vector3 want;     // the angles read back, each in 0..360
  };
  // Negative angles come back 360 higher: -30 reads as 330. At x = 90 or -90 the y and z turns
  // share one axis and cannot be told apart, so rows marked false check the turn and not the
  // angles; (90, 0, 0) still has to come back as given.
  const Case cases[] = {
      {{0, 0, 0}, true, {0, 0, 0}},
      {{30, 45, 60}, true, {30, 45, 60}},
      {{-30, 200, -10}, true, {330, 200, 350}},
      {{0, -90, 0}, true, {0, 270, 0}},
      {{45, 0, 0}, true, {45, 0, 0}},
      {{80, 10, 20}, true, {80, 10, 20}},
      {{89, 10, 20}, true, {89, 10, 20}},
      {{89.5f, 10, 20}, true, {89.5f, 10, 20}},
      {{89.9f, 120, 40}, true, {89.9f, 120, 40}},
      {{-89.9f, 30, 300}, true, {270.1f, 30, 300}},
      {{89.99f, 30, 40}, false, {}},
      {{90, 30, 40}, false, {}},
      {{-90, 30, 40}, false, {}},
      {{90, 0, 0}, true, {90, 0, 0}},
      {{270, 0, 0}, true, {270, 0, 0}},
      {{120, 0, 0}, false, {}},  // same turn as (60, 180, 180)
  };
  const Vector3 probes[] = {Vector3::forward(), Vector3::right(), Vector3::up()};
  for (const auto& c : cases) {
    Quaternion q = Quaternion::Euler(c.in);
    Vector3 e = q.EulerAngles();
    SCOPED_TRACE(testing::Message() << "in " << c.in.x << " " << c.in.y << " " << c.in.z << " out " << e.x << " " << e.y
                                    << " " << e.z);
    // 360 itself is excluded: it would be a second name for 0, and a tiny negative angle plus 360
    // rounds to exactly 360 in a float.
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    // Holds for rows without unique angles too: whichever angles come back, they must rebuild the
    // same turn.
    Quaternion back = Quaternion::Euler(e);
    EXPECT_EQ(back, q);
    for (Vector3 p : probes) EXPECT_TRUE(Near(back * p, q * p, 2e-4f)) << "probe";
    if (c.sameAngles) {
      EXPECT_TRUE(Near(e, c.want, 0.01f)) << "angles";
    }
  }
}

TEST(Quaternion, EqualityCountsTheSameTurnOnce) {
  Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_EQ(q, Quaternion(-q.x, -q.y, -q.z, -q.w));
  EXPECT_NE(q, Quaternion::Euler(10, 20, 31));
  EXPECT_EQ(Quaternion::Inverse(q) * q, Quaternion::identity());
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
}

TEST(Quaternion, LookRotationSlerpAndFromTo) {
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Vector3::right(), 1e-6f))
      << "look right";
  Quaternion down = Quaternion::LookRotation(Vector3::down());  // forward parallel to up still works
  EXPECT_TRUE(Near(down * Vector3::forward(), Vector3::down(), 1e-5f)) << "look down";
  // The wanted up is already at right angles to forward, so it is reached in full, at about
  // (0.707, 0.707, 0).
  Quaternion tilted = Quaternion::LookRotation({0, 0, 1}, {1, 1, 0});
  EXPECT_TRUE(Near(tilted * Vector3::up(), Vector3(1, 1, 0).Normalized(), 1e-5f)) << "up kept as close as possible";
  // A zero direction names no rotation and falls back to identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());

  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_EQ(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  // The blend factor is clamped, so 2 stops at b instead of turning on to 180 degrees.
  EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b);
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0));
  EXPECT_TRUE(
      Near(Quaternion::FromToRotation(Vector3::up(), Vector3::forward()) * Vector3::up(), Vector3::forward(), 1e-6f))
      << "from-to";
  // Opposite vectors have a zero cross product and so give no axis; a half turn about some
  // perpendicular axis is needed.
  EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(), Vector3::down(), 1e-6f))
      << "opposite";
}

TEST(Matrix4x4, TrsInverseAndPoints) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
  // Scale, turn and move apply in that order: (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then
  // (1, 2, 1).
  EXPECT_TRUE(Near(m.MultiplyPoint3x4({1, 0, 0}), {1, 2, 1}, 1e-5f)) << "scaled, turned, moved";
  EXPECT_TRUE(Near(m.MultiplyVector({1, 0, 0}), {0, 0, -2}, 1e-5f)) << "direction ignores the move";
  EXPECT_TRUE(Near(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6})), {4, 5, 6}, 1e-4f)) << "inverse";
  Matrix4x4 id = m * m.Inverse();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
  EXPECT_EQ(m(0, 3), 1.0f);  // column-major: the move is the last column
  EXPECT_EQ(m.m[12], 1.0f);
  // The view looks along -z, so a point on the near plane, z = -0.1, maps to depth -1.
  EXPECT_TRUE(Near(Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10).MultiplyPoint({2, 1, -0.1f}), {1, 1, -1}, 1e-5f))
      << "ortho corner";
  // With a 90 degree view the half-height at distance 1 is tan 45 = 1, so (1, 1, -1) is a corner
  // of the near plane.
  EXPECT_TRUE(Near(Matrix4x4::Perspective(90, 1, 1, 10).MultiplyPoint({1, 1, -1}), {1, 1, -1}, 1e-5f)) << "near corner";
}

}  // namespace
}  // namespace tw
