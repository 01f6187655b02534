/*
 * Four floats with value arithmetic, convertible from a Vector3 and explicitly back to one by
 * dropping w without dividing by it.
 */
#pragma once
#include "platform/math/Vector3.h"

namespace tw {

/// Four-component vector (also shader vector properties).
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // The default w of 0 makes a matrix treat the vector as a direction; pass 1 for a point that
  // translation should move.
  constexpr Vector4(Vector3 v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}
  explicit constexpr operator Vector3() const { return {x, y, z}; }

  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  // Any index other than 0, 1 or 2 reaches w.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
};

// Tolerant comparison over all four components, w included.
inline bool operator==(Vector4 a, Vector4 b) { return (a - b).SqrMagnitude() < 1e-10f; }
inline bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

}  // namespace tw
