#include "platform/math/Quaternion.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace tw {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
  Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
  Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
  // z is applied first, then x, then y.
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return identity();
  float half = deg * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vector3 q{x, y, z};
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

bool operator==(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f; }

float Quaternion::Angle(Quaternion a, Quaternion b) {
  float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) return Lerp(a, b, t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f).Normalized();
  if (r.SqrMagnitude() == 0.0f) {
    // forward parallel to up: pick any perpendicular right axis
    r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::right(), f).Normalized();
  }
  Vector3 u = Vector3::Cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  if (a.SqrMagnitude() == 0 || b.SqrMagnitude() == 0) return identity();
  float d = Vector3::Dot(a, b);
  if (d > 1.0f - 1e-6f) return identity();
  if (d < -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}
}  // namespace

Vector3 Quaternion::EulerAngles() const {
  Quaternion q = Normalized();
  // Rotation matrix R = Ry * Rx * Rz: m12 = -sin(x), (m10, m11) = cos(x) (sin z, cos z),
  // (m02, m22) = cos(x) (sin y, cos y).
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float cx = std::sqrt(m10 * m10 + m11 * m11);
  // atan2 keeps x exact near +-90 degrees, where asin(sx) loses half its digits.
  float ex = std::atan2(sx, cx);
  float ey, ez;
  if (cx > 1e-3f) {
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Within 0.06 degrees of the pole y and z turn about the same axis: put the whole turn
    // into y. With z = 0, (m00, -m20) = (cos y, sin y).
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

}  // namespace tw
