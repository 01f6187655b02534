/*
 * Checks the seeded random source by replaying seeds and comparing whole sequences, then by
 * holding thousands of draws to their bounds. Both tests call InitState first, so a failure can be
 * repeated with the same numbers.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/math/Random.h"

namespace tw {
namespace {

TEST(Random, SameSeedSameNumbers) {
  auto draw = [](uint64_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    // The three kinds of draw are interleaved, so a kind that uses up the sequence differently
    // from one replay to the next would shift the values after it.
    for (int i = 0; i < 20; ++i) {
      out.push_back(Random::Value());
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::Range(-5.0f, 5.0f));
    }
    return out;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
  EXPECT_EQ(draw(0), draw(0));
}

TEST(Random, RangesAsTheGameUsesThem) {
  Random::InitState(123);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(2, 6);  // the upper end is left out
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 6);
    seen.insert(v);
    int n = Random::Range(-3, -1);
    ASSERT_TRUE(n == -3 || n == -2);
    float f = Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
    float u = Random::Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    ASSERT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1.0f);
    ASSERT_NEAR(Random::OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
  EXPECT_EQ(Random::Range(5, 5), 5);  // an empty range gives its lower end
  EXPECT_EQ(Random::Range(5, 1), 5);
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
  for (int i = 0; i < 100; ++i) {
    // The span is 4,000,000,000, above the int maximum of 2,147,483,647, so upper minus lower
    // would overflow in int arithmetic.
    int wide = Random::Range(-2000000000, 2000000000);  // a span wider than int holds
    ASSERT_GE(wide, -2000000000);
    ASSERT_LT(wide, 2000000000);
  }
}

}  // namespace
}  // namespace tw
