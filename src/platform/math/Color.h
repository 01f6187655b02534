/*
 * Holds a float colour with arithmetic, blending and conversion to and from 8-bit components.
 * Arithmetic leaves results outside 0..1 alone; clamping of components happens only in ToRGBA8.
 */
#pragma once
#include <cstdint>

#include "platform/math/Mathf.h"
#include "platform/math/Vector4.h"

namespace tw {

/// Linear RGBA colour with components in 0..1 (not clamped).
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  /// From 8-bit components.
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  /// From a 0xRRGGBB value.
  static constexpr Color FromHex(uint32_t rgb, float a = 1) {
    // 0xFF8000 gives r = 1, g = 128/255 (about 0.502) and b = 0; bits above the low 24 are
    // ignored.
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
  }

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  // Multiplies component by component, alpha included, so tinting with a half-transparent colour
  // also halves the alpha.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  // Any index other than 0, 1 or 2 gives alpha; there is no range check.
  float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
  float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

  // Only t is clamped, so the blend stays between x and y even when their components lie outside
  // 0..1.
  static Color Lerp(Color x, Color y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
  /// 8-bit RGBA packed as bytes r, g, b, a.
  uint32_t ToRGBA8() const {
    // Adding 0.5 before the cut to an integer rounds to nearest: 0.5 becomes 128.
    auto c = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    // Red sits in the lowest byte, which gives r, g, b, a in memory on a little-endian machine.
    return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
  }
};

}  // namespace tw
