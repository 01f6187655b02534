/*
 * Value-type vector arithmetic, with geometric helpers built on Dot, Cross and SqrMagnitude.
 * Degenerate input is caught by small thresholds in Normalized, Project and Angle, which return
 * zero instead of dividing by almost nothing. Equality has a tolerance, so nearly equal vectors
 * compare equal.
 */
#pragma once
#include <cmath>

#include "platform/math/Vector2.h"

namespace tw {

/// Three-component vector; left-handed axes, y up, +z forward, +x right.
struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, so a Vector2 can be passed where a Vector3 is expected and lands on z = 0. The way
  // back is explicit because it drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  explicit constexpr operator Vector2() const { return {x, y}; }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  // Any index other than 0 or 1 reaches z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector; the zero vector when the length is 1e-5 or less.
  Vector3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
  }
  void Normalize() { *this = Normalized(); }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order matters, as swapping the arguments flips the sign. Cross(right, up) gives (0, 0, 1),
  // which is forward.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return LerpUnclamped(a, b, t);
  }
  // t outside 0..1 extrapolates along the line: from 0 to 10, t = 1.5 gives 15.
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.Magnitude();
    // Returning the target itself avoids overshoot and rounding drift. The zero test matters when
    // maxDelta is negative, where the first test fails and d / m would divide by zero.
    if (m <= maxDelta || m == 0.0f) return target;
    // From the origin towards (10, 0, 0) with maxDelta 3 this gives (3, 0, 0). A negative maxDelta
    // moves away from the target.
    return current + d / m * maxDelta;
  }
  static Vector3 Project(Vector3 v, Vector3 onNormal) {
    float sq = Dot(onNormal, onNormal);
    if (sq < 1e-15f) return {};
    // Dividing by the squared length means onNormal need not be a unit vector. For v = (3, 4, 0)
    // and onNormal = (2, 0, 0) the factor is 6 / 4 = 1.5, giving (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sq);
  }
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
  // Comparisons with NaN are false, and b == b fails only when b is NaN. Lesser(NaN, 2) thus gives
  // 2, and so does Lesser(2, NaN).
  static float Lesser(float a, float b) { return a < b ? a : (b == b ? b : a); }
  static float Greater(float a, float b) { return a > b ? a : (b == b ? b : a); }
  /// Component-wise; a NaN component gives way to the other value, as std::fmin and std::fmax do,
  /// but written out so that the compiler keeps it inline (bounds of large meshes use it per vertex).
  static Vector3 Min(Vector3 a, Vector3 b) { return {Lesser(a.x, b.x), Lesser(a.y, b.y), Lesser(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {Greater(a.x, b.x), Greater(a.y, b.y), Greater(a.z, b.z)}; }
  /// Unsigned angle in degrees between two directions.
  static float Angle(Vector3 from, Vector3 to) {
    // The product of both squared lengths needs only one square root, and the inputs need not be
    // normalised.
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float d = Dot(from, to) / denom;
    // Rounding can push d slightly past 1 for parallel vectors, and acos would then return NaN.
    d = d < -1 ? -1 : (d > 1 ? 1 : d);
    return std::acos(d) * 57.29578f;
  }
};

/// Equal when the squared length of the difference is below 1e-10.
inline bool operator==(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
inline bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace tw
