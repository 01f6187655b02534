/*
 * Plain value arithmetic on two floats, with results returned by value and only the compound
 * operators and the non-const index changing the object. The length helpers build on SqrMagnitude,
 * and so does equality, which has a tolerance.
 */
#pragma once
#include <cmath>

namespace tw {

/// Two-component vector.
struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // There is no check for zero here; Normalized tests the length before it divides.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Any index other than 0 reaches y, so a wrong index is not caught.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }

  // Avoids the square root, which is enough for comparing lengths against a squared limit.
  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector; the zero vector when the length is 1e-5 or less.
  Vector2 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vector2{};
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // t is held to 0..1, so the result never leaves the segment: t = 1.5 gives the same as t = 1.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

/// Equal when the squared length of the difference is below 1e-10.
inline bool operator==(Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < 1e-10f; }
// Defined through ==, so it shares the tolerance: vectors 0.000001 apart are not unequal.
inline bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace tw
