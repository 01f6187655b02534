#include "platform/math/Gradient.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

void ExpectColor(Color got, Color want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
  EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
  EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
  EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
  Gradient g({{Color::blue(), 1}, {Color::red(), 0}, {Color::green(), 0.5f}}, {{1, 0}, {0, 1}});
  const struct {
    float t;
    Color want;
  } cases[] = {
      {0, {1, 0, 0, 1}},          {0.25f, {0.5f, 0.5f, 0, 0.75f}}, {0.5f, {0, 1, 0, 0.5f}},
      {0.75f, {0, 0.5f, 0.5f, 0.25f}}, {1, {0, 0, 1, 0}},          {-3, {1, 0, 0, 1}},
      {7, {0, 0, 1, 0}},
  };
  for (const auto& c : cases) ExpectColor(g.Evaluate(c.t), c.want, "blend");
}

TEST(Gradient, HoldsEndKeysAndDefaultsToWhite) {
  ExpectColor(Gradient().Evaluate(0.3f), Color::white(), "no keys");
  Gradient g({{Color::red(), 0.2f}, {Color::blue(), 0.8f}}, {{0.5f, 0.4f}});
  ExpectColor(g.Evaluate(0.1f), {1, 0, 0, 0.5f}, "before the first key");
  ExpectColor(g.Evaluate(0.9f), {0, 0, 1, 0.5f}, "after the last key");
  ExpectColor(g.Evaluate(0.5f), {0.5f, 0, 0.5f, 0.5f}, "between");
}

TEST(Gradient, FixedModeTakesTheNextKey) {
  Gradient g({{Color::red(), 0}, {Color::green(), 0.5f}, {Color::blue(), 1}}, {{1, 0}});
  g.mode = GradientMode::Fixed;
  ExpectColor(g.Evaluate(0.3f), Color::green(), "inside the second band");
  ExpectColor(g.Evaluate(0.5f), Color::green(), "on a key");
  ExpectColor(g.Evaluate(0.51f), Color::blue(), "just past it");
}

TEST(Gradient, TwoColourRamp) {
  Gradient g = Gradient::TwoColor({0, 0, 0, 0}, {1, 1, 1, 1});
  ExpectColor(g.Evaluate(0.4f), {0.4f, 0.4f, 0.4f, 0.4f}, "power bar ramp");
}

}  // namespace
}  // namespace tw
