#pragma once
#include "platform/math/Vector3.h"

namespace tw {

/// Unit quaternion rotation. Euler angles are in degrees and apply about z, then x, then y.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  /// Rotation by the Euler angles (degrees): about z, then x, then y.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float deg, Vector3 axis);
  /// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// Angle in degrees between two rotations.
  static float Angle(Quaternion a, Quaternion b);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

  /// Euler angles in degrees, each in 0..360.
  Vector3 EulerAngles() const;
  Quaternion Normalized() const;

  Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vector3 operator*(Vector3 v) const;
};

/// Rotations are equal when they turn vectors alike (q and -q included).
bool operator==(Quaternion a, Quaternion b);
inline bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

}  // namespace tw
