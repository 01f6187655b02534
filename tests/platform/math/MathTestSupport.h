#pragma once
// Printers for the math types, so that a failed EXPECT_EQ on them shows their values, and an
// assertion that compares them component by component within a tolerance. Every test file sees
// this header (the test programs include it first), so each type has one printer per program.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace tw {
namespace test {

inline std::array<float, 2> ComponentsOf(Vector2 v) { return {v.x, v.y}; }
inline std::array<float, 3> ComponentsOf(Vector3 v) { return {v.x, v.y, v.z}; }
inline std::array<float, 4> ComponentsOf(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
inline std::array<float, 4> ComponentsOf(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline std::array<float, 4> ComponentsOf(Color c) { return {c.r, c.g, c.b, c.a}; }

/// "(a, b, ...)" with enough digits to tell two floats apart.
template <size_t N>
void PrintComponents(const std::array<float, N>& f, std::ostream* os) {
  std::ostringstream s;
  s << std::setprecision(9) << "(";
  for (size_t i = 0; i < N; ++i) s << (i ? ", " : "") << f[i];
  *os << s.str() << ")";
}

}  // namespace test

// Found by gtest through the types' own namespace.
inline void PrintTo(Vector2 v, std::ostream* os) { test::PrintComponents(test::ComponentsOf(v), os); }
inline void PrintTo(Vector3 v, std::ostream* os) { test::PrintComponents(test::ComponentsOf(v), os); }
inline void PrintTo(Vector4 v, std::ostream* os) { test::PrintComponents(test::ComponentsOf(v), os); }
inline void PrintTo(Quaternion q, std::ostream* os) { test::PrintComponents(test::ComponentsOf(q), os); }
inline void PrintTo(Color c, std::ostream* os) {
  *os << "RGBA";
  test::PrintComponents(test::ComponentsOf(c), os);
}

namespace test {

/// Passes when every component of `got` is within `tolerance` of `want`'s; a failure shows both
/// values. Use as EXPECT_TRUE(Near(got, want)), so that the failure names the caller's line.
template <class T>
::testing::AssertionResult Near(const T& got, const T& want, float tolerance = 1e-4f) {
  const auto a = ComponentsOf(got), b = ComponentsOf(want);
  for (size_t i = 0; i < a.size(); ++i) {
    if (!(std::abs(a[i] - b[i]) <= tolerance)) {
      std::ostringstream within;
      within << tolerance;
      return ::testing::AssertionFailure() << ::testing::PrintToString(got) << " is not within " << within.str()
                                           << " of " << ::testing::PrintToString(want);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace test
}  // namespace tw
