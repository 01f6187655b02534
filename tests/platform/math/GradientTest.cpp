/*
 * Checks how a gradient turns a position into a colour: colour keys and alpha keys are looked up
 * on their own and joined, positions outside the keys take the end key, and fixed mode steps
 * instead of blending.
 */
#include "platform/math/Gradient.h"

#include <gtest/gtest.h>

#include "platform/math/MathTestSupport.h"

namespace tw {
namespace {

using test::Near;

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
  // The keys are not in time order, so the gradient has to order them itself. At 0.25 the colour
  // is halfway from red to green, while alpha is a quarter of the way from 1 to 0, giving 0.75.
  Gradient g({{Color::blue(), 1}, {Color::red(), 0}, {Color::green(), 0.5f}}, {{1, 0}, {0, 1}});
  const struct {
    float t;
    Color want;
  } cases[] = {
      {0, {1, 0, 0, 1}},       {0.25f, {0.5f, 0.5f, 0, 0.75f}},
      {0.5f, {0, 1, 0, 0.5f}}, {0.75f, {0, 0.5f, 0.5f, 0.25f}},
      {1, {0, 0, 1, 0}},       {-3, {1, 0, 0, 1}},
      {7, {0, 0, 1, 0}},
  };
  for (const auto& c : cases) EXPECT_TRUE(Near(g.Evaluate(c.t), c.want, 1e-5f)) << "blend";
}

TEST(Gradient, HoldsEndKeysAndDefaultsToWhite) {
  EXPECT_TRUE(Near(Gradient().Evaluate(0.3f), Color::white(), 1e-5f)) << "no keys";
  // The single alpha key applies at all three positions tested.
  Gradient g({{Color::red(), 0.2f}, {Color::blue(), 0.8f}}, {{0.5f, 0.4f}});
  EXPECT_TRUE(Near(g.Evaluate(0.1f), {1, 0, 0, 0.5f}, 1e-5f)) << "before the first key";
  EXPECT_TRUE(Near(g.Evaluate(0.9f), {0, 0, 1, 0.5f}, 1e-5f)) << "after the last key";
  EXPECT_TRUE(Near(g.Evaluate(0.5f), {0.5f, 0, 0.5f, 0.5f}, 1e-5f)) << "between";
}

TEST(Gradient, FixedModeTakesTheNextKey) {
  Gradient g({{Color::red(), 0}, {Color::green(), 0.5f}, {Color::blue(), 1}}, {{1, 0}});
  g.mode = GradientMode::Fixed;
  EXPECT_TRUE(Near(g.Evaluate(0.3f), Color::green(), 1e-5f)) << "inside the second band";
  EXPECT_TRUE(Near(g.Evaluate(0.5f), Color::green(), 1e-5f)) << "on a key";
  EXPECT_TRUE(Near(g.Evaluate(0.51f), Color::blue(), 1e-5f)) << "just past it";
}

TEST(Gradient, TwoColourRamp) {
  Gradient g = Gradient::TwoColor({0, 0, 0, 0}, {1, 1, 1, 1});
  EXPECT_TRUE(Near(g.Evaluate(0.4f), {0.4f, 0.4f, 0.4f, 0.4f}, 1e-5f)) << "power bar ramp";
}

}  // namespace
}  // namespace tw
