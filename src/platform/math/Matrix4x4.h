#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector4.h"

namespace tw {

/// 4x4 matrix, column-major (element (row, col) at m[col * 4 + row]), as OpenGL takes it.
struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 zero();
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  /// Translation * rotation * scale.
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  /// OpenGL-style projection of a right-handed view space looking down -z; fov in degrees.
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;

  /// Full transform of a point, with the perspective divide.
  Vector3 MultiplyPoint(Vector3 p) const;
  /// Affine transform of a point (last row ignored).
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  /// Transform of a direction (no translation).
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  Vector4 GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
  Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
  void SetColumn(int c, Vector4 v) {
    m[c * 4] = v.x;
    m[c * 4 + 1] = v.y;
    m[c * 4 + 2] = v.z;
    m[c * 4 + 3] = v.w;
  }
};

}  // namespace tw
