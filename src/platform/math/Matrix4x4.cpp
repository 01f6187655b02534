/*
 * Builds and applies 4x4 transforms for column vectors, with the cells of m stored column by
 * column: row r, column c is m[r + 4 * c], which puts the translation in m[12] to m[14].
 * Translate, Rotate, Scale and Ortho write only some cells and count on a default-constructed
 * matrix being the identity. Perspective and the product start from zero() instead.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace tw {

Matrix4x4 Matrix4x4::zero() {
  Matrix4x4 r;
  for (float& v : r.m) v = 0;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

// Expects a unit quaternion; another length would bring in scaling. A quarter turn about z has zz
// = wz = 0.5, so r(0, 0) is 0, r(1, 0) is 1, and the x axis turns to y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  Matrix4x4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r(0, 0) = 1 - 2 * (yy + zz);
  r(0, 1) = 2 * (xy - wz);
  r(0, 2) = 2 * (xz + wy);
  r(1, 0) = 2 * (xy + wz);
  r(1, 1) = 1 - 2 * (xx + zz);
  r(1, 2) = 2 * (yz - wx);
  r(2, 0) = 2 * (xz - wy);
  r(2, 1) = 2 * (yz + wx);
  r(2, 2) = 1 - 2 * (xx + yy);
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4x4 r = Rotate(q);
  // Scaling the columns of the rotation equals Translate * Rotate * Scale without two full
  // products: a point is scaled first, then rotated, then moved.
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= s.x;
    r(row, 1) *= s.y;
    r(row, 2) *= s.z;
  }
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

// The camera looks down negative z, and depth maps to -1..1. With n = 1 and f = 3 the depth row is
// -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1. The aspect is width over
// height, and n must differ from f.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
  Matrix4x4 r = zero();
  float c = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
  r(0, 0) = c / aspect;
  r(1, 1) = c;
  r(2, 2) = -(f + n) / (f - n);
  r(2, 3) = -2.0f * f * n / (f - n);
  // Puts -z into w, so the later division by w shrinks distant points.
  r(3, 2) = -1.0f;
  return r;
}

// Maps the box to -1..1 on each axis: with l = 0 and rt = 800, x = 0 gives -1 and x = 800 gives 1.
// Each pair of limits must differ, or the division has a zero divisor.
Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (rt - l);
  r(1, 1) = 2.0f / (t - b);
  r(2, 2) = -2.0f / (f - n);
  r(0, 3) = -(rt + l) / (rt - l);
  r(1, 3) = -(t + b) / (t - b);
  r(2, 3) = -(f + n) / (f - n);
  return r;
}

// The right-hand matrix acts first: (A * B) * v equals A * (B * v).
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r = zero();
  for (int c = 0; c < 4; ++c)
    for (int rw = 0; rw < 4; ++rw) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += (*this)(rw, k) * o(k, c);
      r(rw, c) = s;
    }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = (*this) * Vector4(p, 1.0f);
  // A w of 0 has no finite point, so the coordinates are returned undivided.
  float w = r.w != 0 ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

// Skips the bottom row and the division, so it matches MultiplyPoint only when that row is 0, 0,
// 0, 1; a projection needs the full version.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation, as a direction has no position; scale still applies, so the length
// may change.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r(i, j) = (*this)(j, i);
  return r;
}

// Fills inv with the adjugate, the transposed matrix of signed cofactors, then divides it by the
// determinant. The general form also handles projections, not just rigid transforms.
Matrix4x4 Matrix4x4::Inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  // The first row of the adjugate times the first column of the matrix gives the determinant,
  // reusing cofactors already computed.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r = zero();
  // A matrix with no inverse gives all zeros, which callers can test for. Only an exact zero
  // counts, so a nearly singular matrix still gets divided and can yield very large cells.
  if (det == 0) return r;
  float id = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * id;
  return r;
}

}  // namespace tw
