#include "tracks/TrackPress.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/math/Quaternion.h"

using tw::Vector3;

namespace {

/// Vertices on the x axis at the given distances from the origin, flat at y = 0.
struct Line {
  std::vector<Vector3> original, stored;
  explicit Line(std::vector<float> xs) {
    for (float x : xs) original.push_back({x, 0, 0});
    stored = original;
  }
};

TrackPress Press(float radius, Vector3 direction = {0, -1, 0}, bool rim = true, float ring = 1.5f) {
  TrackPress p;
  p.point = {0, 0, 0};
  p.radius = radius;
  p.direction = direction;
  p.exponential = rim;
  p.instantRadius = ring;
  p.keepLower = direction.y < 0;
  return p;
}

}  // namespace

TEST(TrackPress, DepthFollowsTheRadiusAndTheRimRule) {
  struct Case {
    const char* what;
    float radius, ring;
    bool rim;
    std::vector<float> at;
    std::vector<float> depth;  // how far each vertex moves along the direction
  };
  const Case cases[] = {
      // The default record: r - d everywhere within the radius; the radius itself stays.
      {"defaults", 0.8f, 1.5f, true, {0, 0.4f, 0.8f, 1.2f}, {0.8f, 0.4f, 0, 0}},
      // An inner disc of full strength, then the ring; the ring never presses deeper than the
      // disc (r - d would give 1.4 at 1.6).
      {"wide", 3, 1.5f, true, {1.0f, 1.6f, 2.5f, 3.0f}, {1.0f, 1.0f, 0.5f, 0}},
      {"no rim", 0.8f, 1.5f, false, {0, 0.4f, 0.79f, 0.8f}, {1, 1, 1, 0}},
      {"radius 0", 0, 1.5f, true, {0, 0.1f}, {0, 0}},
      {"negative radius", -1, 1.5f, true, {0}, {0}},
  };
  for (const Case& c : cases) {
    Line line(c.at);
    ApplyTrackPress(Press(c.radius, {0, -1, 0}, c.rim, c.ring), line.original, line.stored, nullptr);
    for (size_t i = 0; i < c.at.size(); ++i)
      EXPECT_NEAR(line.stored[i].y, -c.depth[i], 1e-5) << c.what << " at " << c.at[i];
  }
}

TEST(TrackPress, RepeatsChangeNothingAndOverlapsKeepTheDeeperResult) {
  Line line({0, 0.3f, 0.6f, 0.9f});
  const TrackPress first = Press(0.8f);
  ApplyTrackPress(first, line.original, line.stored, nullptr);
  const auto once = line.stored;
  ApplyTrackPress(first, line.original, line.stored, nullptr);
  EXPECT_EQ(line.stored, once) << "measured from the base: a repeat does not deepen";

  TrackPress second = Press(0.8f);
  second.point = {0.6f, 5, 0};  // high above: only the horizontal distance counts
  ApplyTrackPress(second, line.original, line.stored, nullptr);
  EXPECT_NEAR(line.stored[0].y, -0.8f, 1e-5);  // first track deeper here
  EXPECT_NEAR(line.stored[2].y, -0.8f, 1e-5);  // second track's centre
  EXPECT_NEAR(line.stored[1].y, -0.5f, 1e-5);  // 0.5 from both: max(0.5, 0.5)
  EXPECT_NEAR(line.stored[3].y, -0.5f, 1e-5);
}

TEST(TrackPress, AnUpwardDirectionRaisesAndKeepsTheHigherPosition) {
  Line line({0, 0.4f});
  ApplyTrackPress(Press(0.8f, {0, 1, 0}), line.original, line.stored, nullptr);
  EXPECT_NEAR(line.stored[0].y, 0.8f, 1e-5);
  EXPECT_NEAR(line.stored[1].y, 0.4f, 1e-5);
  TrackPress lower = Press(0.5f, {0, 1, 0});
  ApplyTrackPress(lower, line.original, line.stored, nullptr);
  EXPECT_NEAR(line.stored[0].y, 0.8f, 1e-5) << "the higher of the two stays";
}

TEST(TrackPress, DistancesAreMeasuredInTheWorldThroughTheTransform) {
  // Local x 0.3 and 0.6 under a scale of 2 lie at world 0.6 and 1.2; the object stands at x 10.
  Line line({0.3f, 0.6f});
  TrackPress p = Press(1.0f);
  p.point = {10, 0, 0};
  p.localToWorld = tw::Matrix4x4::TRS({10, 0, 0}, tw::Quaternion::identity(), {2, 1, 2});
  ApplyTrackPress(p, line.original, line.stored, nullptr);
  EXPECT_NEAR(line.stored[0].y, -0.4f, 1e-5);
  EXPECT_EQ(line.stored[1].y, 0) << "outside the radius once scaled";
  // Turned a quarter about y: local x becomes world -z, still 0.6 away.
  Line turned({0.3f});
  p.localToWorld = tw::Matrix4x4::TRS({10, 0, 0}, tw::Quaternion::Euler(0, 90, 0), {2, 1, 2});
  ApplyTrackPress(p, turned.original, turned.stored, nullptr);
  EXPECT_NEAR(turned.stored[0].y, -0.4f, 1e-5);
}

TEST(TrackPress, SkippingRunsByTheirBoxesGivesTheSameVerticesAsAFullPass) {
  // A 60 x 60 grid, pressed by a stream of random tracks, with and without the run boxes.
  std::vector<Vector3> original;
  for (int i = 0; i < 60; ++i)
    for (int j = 0; j < 60; ++j) original.push_back({j * 0.25f, 0, i * 0.25f});
  std::vector<Vector3> plain = original, boxed = original;
  TrackPressBounds bounds;
  bounds.Rebuild(boxed, original);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(-1, 16), size(0.1f, 3);
  const auto m = tw::Matrix4x4::TRS({0.5f, 0, -0.25f}, tw::Quaternion::Euler(0, 20, 0), {1.5f, 1, 1.5f});
  int moved = 0;
  for (int k = 0; k < 300; ++k) {
    TrackPress p = Press(size(rng), k % 3 ? Vector3{0, -0.7f, 0} : Vector3{0.1f, -1.2f, 0.05f});
    p.point = {at(rng), 0, at(rng)};
    p.localToWorld = m;
    const int a = ApplyTrackPress(p, original, plain, nullptr);
    const int b = ApplyTrackPress(p, original, boxed, &bounds);
    ASSERT_EQ(a, b) << "track " << k;
    moved += a;
  }
  EXPECT_GT(moved, 1000);
  for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(plain[i].y, boxed[i].y) << i;
}

TEST(TrackPress, AShortListEndsThePressAtItsEnd) {
  std::vector<Vector3> original = {{0, 0, 0}};
  std::vector<Vector3> stored = {{0, 0, 0}, {0.1f, 0, 0}};
  EXPECT_EQ(ApplyTrackPress(Press(0.8f), original, stored, nullptr), 1);
  EXPECT_EQ(stored[1].y, 0);
}
